/*
 * Gathers simulated matches into sums per level and per picture difficulty, and prints them as a
 * table or CSV. Add stores only counts, sums and the length of each match; shares, means and
 * quantiles are worked out at printing time. The figures over all levels are merged afresh by All
 * on each call, so they always agree with the rows. Empty groups yield zeros or a dash, never a
 * division by zero.
 */
#include "tools/sim/Report.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// A percentage, so 1 of 4 gives 25; the CSV divides it by 100 again.
double Share(long long part, long long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}
double Mean(long long sum, long long n) {
    return n > 0 ? static_cast<double>(sum) / static_cast<double>(n) : 0;
}
double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}
}  // namespace

double Quantile(std::vector<double>& values, double q) {
    // Must come first: size() is unsigned, and size() - 1 would wrap around on an empty list.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Interpolates between the two nearest values. With ten values and q = 0.9 the place is 8.1,
    // so the result is the ninth value plus a tenth of the step to the tenth.
    const double at = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    // At q = 1 the lower index is already the last one, and the next would lie past the end.
    const auto hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

void Report::Add(const MatchResult& m) {
    // The first match of a level creates its entry with all figures at zero.
    LevelFigures& l = _levels[m.level];
    ++l.matches;
    // Comparisons count as 0 or 1. Above zero the bot won, zero is the player, below zero nobody,
    // so the three counts add up to the matches.
    l.botWins += m.winner > 0;
    l.playerWins += m.winner == 0;
    l.undecided += m.winner < 0;
    l.rare += m.rare;
    l.stalls += m.stalled;
    l.stallDecided += m.stallDecided;
    l.wonAfterStall += m.wonAfterStall;
    l.playerMedals += m.playerMedals;
    l.botMedals += m.botMedals;
    l.penalties += m.penalties;
    l.hints += m.hints;
    l.overBound += m.medalsOverBound;
    l.rareOverBound += m.medalsOverBound && m.rare;
    // Each length is kept, since quantiles can't be had from a sum; memory grows with the number
    // of matches.
    l.seconds.push_back(m.seconds);
    for (const auto& p : m.pictures) {
        DifficultyFigures& d = _difficulties[p.difficulty];
        ++d.pictures;
        d.botFirst += p.botFirst;
        // A negative time means the picture was not finished. It stays out of both the sum and the
        // count, so the mean covers finished pictures only.
        if (p.playerSeconds >= 0) {
            ++d.playerDone;
            d.playerSeconds += p.playerSeconds;
        }
        if (p.botSeconds >= 0) {
            ++d.botDone;
            d.botSeconds += p.botSeconds;
        }
    }
}

// Adds up field by field, so a new field of LevelFigures needs its line here or the "all" rows
// miss it.
LevelFigures Report::All() const {
    LevelFigures all;
    for (const auto& [id, l] : _levels) {
        all.matches += l.matches;
        all.botWins += l.botWins;
        all.playerWins += l.playerWins;
        all.undecided += l.undecided;
        all.rare += l.rare;
        all.stalls += l.stalls;
        all.stallDecided += l.stallDecided;
        all.wonAfterStall += l.wonAfterStall;
        all.playerMedals += l.playerMedals;
        all.botMedals += l.botMedals;
        all.penalties += l.penalties;
        all.hints += l.hints;
        all.overBound += l.overBound;
        all.rareOverBound += l.rareOverBound;
        // The lengths are joined rather than the levels' quantiles averaged, which would give
        // wrong quantiles for the whole.
        all.seconds.insert(all.seconds.end(), l.seconds.begin(), l.seconds.end());
    }
    return all;
}

double Report::BotWinRate() const {
    // Pooled over matches, so a level with more matches weighs more.
    const LevelFigures all = All();
    return Share(all.botWins, all.matches);
}

namespace {
// Takes the figures by value because Quantile sorts the list in place, and the report's own
// figures are const here.
void LevelRow(std::FILE* out, const std::string& name, LevelFigures l) {
    const double mean = Mean(l.seconds);
    const double p10 = Quantile(l.seconds, 0.1), p50 = Quantile(l.seconds, 0.5),
                 p90 = Quantile(l.seconds, 0.9);
    // The last two columns split the stall-decided matches. stallDecided includes wonAfterStall,
    // so with 12 decided and 5 of them won after the stall, "during" counts 7.
    std::fprintf(out,
                 "%-6s %8d %7.1f%% %7.1f%% %8.1f%%  %6.1f %6.1f %6.1f %6.1f  %6.1f %6.1f  %5.1f%% %6.1f%% "
                 "%7.1f%% %7.1f%%\n",
                 name.c_str(), l.matches, Share(l.botWins, l.matches), Share(l.playerWins, l.matches),
                 Share(l.undecided, l.matches), mean, p10, p50, p90, Mean(l.playerMedals, l.matches),
                 Mean(l.botMedals, l.matches), Share(l.rare, l.matches), Share(l.stalls, l.matches),
                 Share(l.stallDecided - l.wonAfterStall, l.matches), Share(l.wonAfterStall, l.matches));
}

std::string Seconds(double sum, int n) {
    // The dash tells "nobody finished one" from a real time of 0.0.
    if (n == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", sum / n);
    return text;
}
}  // namespace

void Report::PrintTable(std::FILE* out, const std::string& title) const {
    std::fprintf(out, "%s\n\n", title.c_str());
    std::fprintf(out, "%-44s %-29s %-14s %-7s %-7s %s\n", "", "match seconds", "medals", "", "",
                 "you won, bot stalled");
    std::fprintf(out, "%-6s %8s %8s %8s %9s  %6s %6s %6s %6s  %6s %6s  %6s %7s %8s %8s\n", "level", "matches",
                 "bot won", "you won", "undecided", "mean", "p10", "p50", "p90", "you", "bot", "rare",
                 "stalls", "during", "after");
    for (const auto& [id, l] : _levels) LevelRow(out, std::to_string(id), l);
    LevelRow(out, "all", All());
    std::fprintf(out, "\n%-10s %9s %10s %12s %12s\n", "picture", "pictures", "bot first", "your s/pic",
                 "bot s/pic");
    static const char* names[] = {"easy", "medium", "hard"};
    for (const auto& [difficulty, d] : _difficulties) {
        // Difficulties 0 to 2 have names; another value is printed as its number instead of
        // reading past the array.
        const std::string name =
            difficulty >= 0 && difficulty < 3 ? names[difficulty] : std::to_string(difficulty);
        std::fprintf(out, "%-10s %9d %9.1f%% %12s %12s\n", name.c_str(), d.pictures,
                     Share(d.botFirst, d.pictures), Seconds(d.playerSeconds, d.playerDone).c_str(),
                     Seconds(d.botSeconds, d.botDone).c_str());
    }
    const LevelFigures all = All();
    std::fprintf(out, "\nbot win rate %.1f%%; %.2f penalties and %.2f hints per match\n", BotWinRate(),
                 Mean(all.penalties, all.matches), Mean(all.hints, all.matches));
    // The two shares have different bases: the first is taken of all matches, the second of the
    // rare ones only.
    std::fprintf(
        out,
        "medals over the server's bound for the level: %.1f%% of the matches (%.1f%% of the rare ones, "
        "reported as not rare)\n\n",
        Share(all.overBound, all.matches), Share(all.rareOverBound, all.rare));
}

void Report::PrintCsvHeader(std::FILE* out) {
    // The column order is shared with both row formats in PrintCsv; a column added here needs a
    // place in each of them.
    std::fprintf(out,
                 "table,run,key,matches_or_pictures,bot_win_rate,player_win_rate,undecided_rate,seconds_mean,"
                 "seconds_p10,seconds_p50,seconds_p90,player_medals,bot_medals,rare_rate,stall_rate,"
                 "stall_decided_rate,won_after_stall_rate,bot_first_rate,player_seconds_per_picture,bot_"
                 "seconds_per_picture\n");
}

void Report::PrintCsv(std::FILE* out, const std::string& key) const {
    // Unlike the table, rates are fractions from 0 to 1, and the stall-decided rate still includes
    // the wins after a stall. The three trailing commas hold the places of the picture columns.
    auto row = [&](const std::string& level, LevelFigures l) {
        const double mean = Mean(l.seconds);
        const double p10 = Quantile(l.seconds, 0.1), p50 = Quantile(l.seconds, 0.5),
                     p90 = Quantile(l.seconds, 0.9);
        std::fprintf(out,
                     "level,%s,%s,%d,%.4f,%.4f,%.4f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.4f,,,\n",
                     key.c_str(), level.c_str(), l.matches, Share(l.botWins, l.matches) / 100,
                     Share(l.playerWins, l.matches) / 100, Share(l.undecided, l.matches) / 100, mean, p10,
                     p50, p90, Mean(l.playerMedals, l.matches), Mean(l.botMedals, l.matches),
                     Share(l.rare, l.matches) / 100, Share(l.stalls, l.matches) / 100,
                     Share(l.stallDecided, l.matches) / 100, Share(l.wonAfterStall, l.matches) / 100);
    };
    for (const auto& [id, l] : _levels) row(std::to_string(id), l);
    row("all", All());
    for (const auto& [difficulty, d] : _difficulties) {
        // The run of commas skips the columns that only level rows fill. A time is 0 here when
        // nobody finished a picture of this difficulty, where the table shows a dash.
        std::fprintf(out, "difficulty,%s,%d,%d,,,,,,,,,,,,,,%.4f,%.3f,%.3f\n", key.c_str(), difficulty,
                     d.pictures, Share(d.botFirst, d.pictures) / 100,
                     d.playerDone ? d.playerSeconds / d.playerDone : 0.0,
                     d.botDone ? d.botSeconds / d.botDone : 0.0);
    }
}

}  // namespace sim
