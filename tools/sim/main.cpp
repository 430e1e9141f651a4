// dovetide-sim: the balancing simulator. Plays matches of the real match rules between the bot
// and a simulated local player on a content folder and prints, per level and per picture
// difficulty, who wins, how long the matches last, the medals of each side and how often the bot's
// stall before the last difference decided the match.
//   dovetide-sim --content DIR --matches 10000 --player-pace 3.5 [--player-pace 2.5,5] [--csv]

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "engine/log/PlatformLog.h"
#include "tools/sim/Report.h"
#include "tools/sim/Simulator.h"

// Settles the options first, then builds the content and levels once, then runs one batch of
// matches per player pace. The exit code is 2 for an unusable level range, 1 when the content
// fails to load and 0 once the runs are through, whatever their results; messages about failures
// go to stderr, so stdout holds only results.
int main(int argc, char** argv) {
    CLI::App app{"Dovetide balancing simulator: the bot against a simulated player"};
    std::string content;
    int matches = 10000;
    std::vector<double> paces;
    std::string levels = "2-11";
    sim::PlayerModel model;
    std::vector<double> factors;
    std::string leagues = "on";
    int winstreak = 0;
    std::uint32_t seed = 1;
    bool csv = false;
    app.add_option("--content", content, "content folder (its server/content.json)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--matches", matches, "matches per player pace, spread evenly over the levels")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--player-pace", paces, "mean seconds per find of the player; several give one run each")
        ->delimiter(',')
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--levels", levels, "levels to play, FIRST-LAST (level 1 has no bot)");
    // Bound straight to the model's fields, so an option left out keeps the default set in
    // PlayerModel.
    app.add_option("--pace-spread", model.spread, "coefficient of variation of the seconds per find")
        ->check(CLI::Range(0.0, 5.0));
    app.add_option("--miss-rate", model.missRate, "mean misclicks per find")->check(CLI::Range(0.0, 20.0));
    app.add_option("--hint-rate", model.hintRate, "share of finds made with a hint")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--difficulty-factors", factors,
                   "seconds-per-find factors of easy, medium, hard differences")
        ->delimiter(',')
        ->expected(3);
    app.add_option("--leagues", leagues, "leagues on (scores, timers, rare matches) or off")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--winstreak", winstreak, "the player's win streak (over 9: the bot does not stall)");
    app.add_option("--seed", seed, "seed of every random draw");
    app.add_flag("--csv", csv, "CSV rows instead of the table");
    // The macro returns from main itself on a parse error or --help, so the code below sees only
    // values that passed the checks above.
    CLI11_PARSE(app, argc, argv);
    if (paces.empty()) paces.push_back(3.5);
    // Without the option the list is empty and the factors stay at 1; with 1,1.5,2 a hard find
    // takes twice the mean time.
    for (std::size_t i = 0; i < factors.size() && i < 3; ++i) model.difficultyFactor[i] = factors[i];

    int first = 0, last = 0;
    char dash = 0;
    std::istringstream range(levels);
    // "2-11" gives first 2 and last 11. For "7" reading the dash fails, which is allowed and
    // leaves last at 0; "2-" or "2:5" is refused.
    if (!(range >> first) || ((range >> dash) && (dash != '-' || !(range >> last)))) {
        std::cerr << "dovetide-sim: --levels wants FIRST-LAST or one level, not '" << levels << "'\n";
        return 2;
    }
    // 0 means no upper end was read, so "7" becomes the range 7 to 7.
    if (!last) last = first;
    if (first < 1 || last < first) {
        std::cerr << "dovetide-sim: no levels in '" << levels << "'\n";
        return 2;
    }

    sim::SimContent world;
    std::string error;
    if (!world.Load(content, error)) {
        std::cerr << "dovetide-sim: " << error << "\n";
        return 1;
    }
    std::vector<std::shared_ptr<LevelData>> playable;
    for (int id = first; id <= last; ++id) playable.push_back(world.Level(id));

    sim::MatchSettings settings;
    settings.leagues = leagues == "on";
    // A streak of 9 still leaves the bot stalling; 10 is the first that lifts it.
    settings.canWinUser = winstreak > 9;
    // Printed once ahead of the runs, so the rows of several paces share one header and are told
    // apart by their key.
    if (csv) sim::Report::PrintCsvHeader(stdout);
    std::vector<std::pair<double, double>> summary;
    for (double pace : paces) {
        model.pace = pace;
        // A new simulator with the same seed for each pace, so a run's draws do not depend on how
        // many paces came before it.
        sim::Simulator simulator(world.Model(), seed);
        sim::Report report;
        for (int i = 0; i < matches; ++i) {
            // Deals the levels in turn: 10000 matches on levels 2-11 give 1000 each. A remainder
            // goes to the lowest levels, and with fewer matches than levels the highest are not
            // played.
            const LevelData& level = *playable[static_cast<std::size_t>(i) % playable.size()];
            sim::MatchResult result = simulator.Play(level, model, settings);
            // The match start tells the server that no match is rare, so it bounds every match as a
            // plain one.
            result.medalsOverBound = result.playerMedals > world.MedalBound(level.Id, false);
            report.Add(result);
        }
        char key[32];
        std::snprintf(key, sizeof key, "%g", pace);
        if (csv) {
            report.PrintCsv(stdout, key);
        } else {
            char title[256];
            std::snprintf(
                title, sizeof title,
                "player: %g s per find (spread %g), %g misclicks and %g%% hints per find; %d matches on "
                "levels %d-%d; leagues %s; win streak %d; seed %u",
                pace, model.spread, model.missRate, model.hintRate * 100, matches, first, last,
                leagues.c_str(), winstreak, seed);
            report.PrintTable(stdout, title);
        }
        summary.emplace_back(pace, report.BotWinRate());
    }
    // Compares the paces, so it needs at least two; left out of CSV output, where it would break
    // the row format.
    if (!csv && summary.size() > 1) {
        std::printf("%-20s %12s\n", "player s per find", "bot win rate");
        for (auto [pace, rate] : summary) std::printf("%-20g %11.1f%%\n", pace, rate);
    }
    return 0;
}
