/*
 * Plays whole matches between a modelled player and the game's FakeUser on a clock moved by hand,
 * and loads the content they need. Play sets up the match and steps the runtime from one due
 * moment to the next. SimPlayer and the bot announce their finds and finished pictures to World,
 * which applies them to the GameData, and the first side to complete there ends the loop. One
 * random generator feeds the rarity draw, the player and the bot, so a result depends on the seed
 * and on the matches played before. World is reused by each Play, so matches run one after
 * another.
 */
#include "tools/sim/Simulator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "gameserver/ContentCatalog.h"
#include "match/FakeUser.h"
#include "match/GameData.h"
#include "match/IUserListner.h"

namespace sim {

namespace {

// The game's timings the simulated player lives by.
constexpr double CHECK_PERIOD = 0.5;      // the local round routine's check of a solved picture
constexpr double CHECK_MARK_GROWN = 1.2;  // picture-complete animation: fade-in delay + check mark scale
constexpr double CONVERSION_PAUSE = 3.0;  // its middle delay while the time bonus converts (with a timer)
constexpr double SLIDE_TO_NEXT = 1.5;     // the interface lock of the slide to the next picture
constexpr double LOCK_SECONDS = 5.0;      // the misclick lock
constexpr double PENALTY_SECONDS = 3.0;   // reading and paying the penalty popup
constexpr double HINT_SECONDS = 2.0;      // a hinted difference is found at most this fast

bool HasTimer(const Content& content, bool leagues) {
    // Without leagues or a table of times there is no time bonus: the player then skips the
    // conversion pause and World grants them no bonus.
    const auto& times = content.Balance->TimesByDifficulty;
    return leagues && times && !times->empty();
}

// The local player of the simulation: plays the pictures of the round in Order with finds drawn
// from its model, and announces its events as the local participant does.
class SimPlayer : public AbstractGameUser {
  public:
    SimPlayer(GameData& match, engine::Scheduler& scheduler, std::mt19937& random, const PlayerModel& model,
              bool timer, MatchResult& result)
        : AbstractGameUser(scheduler, match.GetContent()),
          _frame(scheduler.Frame()),
          _match(match),
          _random(random),
          _model(model),
          _timer(timer),
          _result(result) {
        // Turns mean and relative spread into the parameters of a lognormal distribution whose
        // mean is the pace. For a pace of 10 and a spread of 0.5, sigma is about 0.472 and mu
        // about 2.191; the mean is 10 while the median is about 8.9. The floor of 1e-3 keeps the
        // logarithm finite for a pace of zero.
        const double cv2 = model.spread * model.spread;
        _sigma = std::sqrt(std::log1p(cv2));
        _mu = std::log(std::max(model.pace, 1e-3)) - _sigma * _sigma / 2;
    }

    // World tells the participants apart by this number: 0 is the player, anything else the bot.
    int ID() const override { return 0; }

    engine::Routine Start(std::shared_ptr<RoundData> round) override {
        OnStart();
        GameUser& me = _match.User();
        me.HintsUsed = me.SpendCoinsFines = me.MissClicksCount = 0;
        _match.TotalHints = _match.TotalMissClicks = _match.TotalPenaltyUses = _match.TotalDifferencesFound =
            0;
        std::vector<const PictureData*> pictures;
        if (round && round->Pictures)
            for (const auto& p : *round->Pictures) pictures.push_back(&p);
        // Pictures with the same Order keep their place in the list.
        std::stable_sort(pictures.begin(), pictures.end(),
                         [](auto* a, auto* b) { return a->Order < b->Order; });

        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const PictureData& picture = *pictures[i];
            ResetPictureTimerFor(picture);
            const double started = _frame.realTime;
            // A copy, since each find is erased from it; the match's own list stays whole.
            std::vector<DifferenceData> left =
                picture.Differences ? *picture.Differences : std::vector<DifferenceData>{};
            while (!left.empty()) {
                std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
                const std::size_t k = pick(_random);
                // Copied out before the wait, because its Id is still needed after the erase
                // below.
                const DifferenceData next = left[k];
                co_await engine::Wait::Seconds(NextFindSeconds(next.Difficulty));
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
                NotifyDifferenceFound(picture.Order, next.Id, static_cast<DifferenceType>(next.Difficulty));
                ++_match.TotalDifferencesFound;
            }
            // Noticed at the round routine's next check.
            const double spent = _frame.realTime - started;
            // Rounds the time spent up to a multiple of the check period: after 7.2 s the next
            // check is at 7.5, so 0.3 s are waited. The 1e-9 keeps rounding noise on an exact 7.5
            // from pushing it to 8.
            const double toCheck = CHECK_PERIOD * std::ceil(spent / CHECK_PERIOD - 1e-9) - spent;
            if (toCheck > 1e-9) co_await engine::Wait::Seconds(toCheck);
            NotifyPictureFinished(picture.Order);
            me.HintsUsed = me.SpendCoinsFines = me.MissClicksCount = 0;
            // The last picture has no slide after it, so the round is announced finished at once.
            if (i + 1 < pictures.size()) {
                // The picture-complete animation holds the timer and the touches, the slide the touches.
                Pause();
                // With the timer the hold is 1.2 + 3 = 4.2 s; without it the check mark's 1.2 s
                // are shorter than the slide, and 1.5 s count.
                const double held = CHECK_MARK_GROWN + (_timer ? CONVERSION_PAUSE : 0);
                co_await engine::Wait::Seconds(std::max(held, SLIDE_TO_NEXT));
                Continue();
            }
        }
        NotifyRoundFinished(round ? round->Order : 0);
    }

  private:
    double NextFindSeconds(int difficulty) {
        std::lognormal_distribution<double> find(_mu, _sigma);
        // Difficulties outside 0 to 2 use the nearest factor instead of reading past the array.
        double seconds = find(_random) * _model.difficultyFactor[std::clamp(difficulty, 0, 2)];
        if (_model.hintRate > 0 && std::uniform_real_distribution<double>(0, 1)(_random) < _model.hintRate) {
            // A hint can only shorten a find: 9 s become 2, while 1.3 s stay. It is counted as
            // used either way.
            seconds = std::min(seconds, HINT_SECONDS);
            ++_match.User().HintsUsed;
            ++_match.TotalHints;
            ++_result.hints;
        }
        // Misclicks are added after the hint's cap, so a hinted find can take longer than 2 s. A
        // find of 4 s with one warned and one paid misclick takes 4 + 5 + 3 = 12 s.
        if (_model.missRate > 0) {
            std::poisson_distribution<int> misses(_model.missRate);
            for (int n = misses(_random); n > 0; --n) {
                // A misclick the match does not accept costs no time and is not counted.
                if (!_match.ReceiveMissclick()) continue;
                if (_match.MissclickWarningsLeft > 0) {
                    seconds += LOCK_SECONDS;
                } else {
                    seconds += PENALTY_SECONDS;
                    ++_match.TotalPenaltyUses;
                    ++_result.penalties;
                }
            }
        }
        return seconds;
    }

    const engine::FrameContext& _frame;
    GameData& _match;
    // The same generator as the bot's, so the draws of both interleave in the order their routines
    // run.
    std::mt19937& _random;
    const PlayerModel& _model;
    bool _timer;
    MatchResult& _result;
    double _mu = 0, _sigma = 0;
};

}  // namespace

// The gameplay manager's rules for the participants' events, as far as they decide the match.
struct Simulator::World : IUserListner {
    engine::Runtime rt{engine::Runtime::Manual};
    // Declared after the runtime whose scheduler it uses, so it is built later and destroyed
    // earlier.
    engine::RoutineHost host{rt.Routines()};
    GameData* match = nullptr;
    MatchResult* result = nullptr;
    FakeUser* bot = nullptr;
    bool timer = false;
    double start = 0;
    int lastOrder = 0;
    std::vector<double> finished[2];  // by participant, by picture index: when it was finished

    double Now() const { return rt.Frame().realTime; }

    void ReceiveDifferenceFounded(int userID, int pictureID, int diffID, DifferenceType type) override {
        match->FindDifference(userID, pictureID, diffID, type);
    }

    void ReceivePictureFinished(int userID, int pictureID) override {
        const float left = match->StopTimerForPicture(userID, pictureID);
        // Whole seconds only: with 12.8 s left and a multiplier of 5 the bonus is 60, not 64.
        const int bonus = match->ScoreMultiplier() * static_cast<int>(left);
        Finished(userID, pictureID);
        if (userID == 0) {
            // The last picture's bonus is still converting when the match is reported.
            if (timer && pictureID != lastOrder) match->User().AddScore(pictureID, bonus);
            match->ResetMissclicks();
        } else {
            match->UserAt(userID).AddScore(pictureID, bonus);
        }
    }

    void ReceiveRoundFinished(int userID, int) override {
        if (userID != 0) {
            // Records the bot's current picture as finished too; if it already has a time,
            // Finished keeps the earlier one.
            Finished(userID, bot->CurrentPictureOrder());
            if (!match->TryStartNextRound()) Complete(userID);
            return;
        }
        // The player's end takes effect 1.2 s late, and the bot can still win in between. If the
        // player finishes at 60.0 and the bot at 60.9, the bot completes the match, and the
        // player's call at 61.2 finds it completed.
        host.Delay(CHECK_MARK_GROWN, [this] {
            if (!match->TryStartNextRound()) Complete(0);
        });
    }

    void Finished(int userID, int order) {
        auto& times = finished[userID == 0 ? 0 : 1];
        // Orders count from 1. An order of 0 wraps to a huge index and fails the bounds check
        // below.
        const auto index = static_cast<std::size_t>(order - 1);
        if (index < times.size() && times[index] < 0) times[index] = Now();
    }

    void Complete(int winner) {
        // The first completion decides; later ones change neither the winner nor the medals.
        if (match->GameCompleted) return;
        match->CompleteGame();
        result->winner = winner;
        result->seconds = Now() - start;
        result->playerMedals = match->User().TotalScore();
        result->botMedals = match->Users.size() > 1 ? match->Users[1].TotalScore() : 0;
    }
};

Simulator::Simulator(Content& content, std::uint32_t seed)
    : _content(content), _random(seed), _world(std::make_unique<World>()) {}

// Defined here because the unique_ptr needs the full World type, which only this file has.
Simulator::~Simulator() = default;

MatchResult Simulator::Play(const LevelData& levelData, const PlayerModel& player,
                            const MatchSettings& settings) {
    World& w = *_world;
    MatchResult result;
    result.level = levelData.Id;

    // A copy, so that setting IsRare leaves the caller's level alone.
    auto level = std::make_shared<LevelData>(levelData);
    level->IsRare =
        settings.leagues && std::uniform_real_distribution<double>(0, 1)(_random) < settings.rareChance;
    result.rare = level->IsRare;
    // Returns before World is touched, so a level without rounds costs no simulated time.
    if (!level->Rounds || level->Rounds->empty()) return result;

    // Written into the shared content, where it stays until the next Play sets it again.
    _content.Profile->LeagueEnabled = settings.leagues;
    GameData match(_content);
    match.CurrentLevel = level;
    match.CurrentRound = level->Rounds->front();
    const auto& pictures = *match.CurrentRound->Pictures;
    w.match = &match;
    w.result = &result;
    w.timer = HasTimer(_content, settings.leagues);
    w.start = w.Now();
    w.lastOrder = 0;
    for (const auto& p : pictures) w.lastOrder = std::max(w.lastOrder, p.Order);
    // One slot per picture of the first round, with -1 for unfinished. Finished fills slots by
    // Order while the results below read them by list position, so Order must run 1, 2, 3 along
    // the list, as SimContent::Level numbers it.
    for (auto& f : w.finished) f.assign(pictures.size(), -1.0);

    auto local = std::make_shared<SimPlayer>(match, w.rt.Routines(), _random, player, w.timer, result);
    // The player must come first and the bot second: Complete reads the bot's medals from
    // Users[1].
    match.Users.emplace_back(UserData("player", "icon_element_1"));
    match.Users.back().Session = local;
    local->AddObserver(&w);
    std::shared_ptr<FakeUser> bot;
    // Level 1 is played without a bot, so its result has no stall figures and no medals for the
    // bot.
    if (level->Id > 1) {
        bot = std::make_shared<FakeUser>(1, settings.canWinUser, match, w.rt.Routines(), _random);
        match.Users.emplace_back(UserData("bot", "icon_element_2"));
        match.Users.back().Session = bot;
        bot->AddObserver(&w);
    }
    w.bot = bot.get();

    // The match routine: each round, the bot set going, the local player's round waited for.
    auto play = [](GameData& m, engine::RoutineHost& host, std::shared_ptr<LevelData> lv) -> engine::Routine {
        for (const auto& round : *lv->Rounds) {
            // Walks backwards so that the bot is started before the player's round is awaited.
            // Forwards, the bot would only begin once the player had finished.
            for (auto it = m.Users.rbegin(); it != m.Users.rend(); ++it) {
                it->SetRoundData(*round);
                if (it->ID() > 0)
                    host.Start(it->Start(round));
                else
                    co_await it->Start(round);
            }
        }
    };
    w.host.Start(play(match, w.host, level));

    const double deadline = w.Now() + settings.maxSeconds;
    auto& scheduler = w.rt.Routines();
    while (!match.GameCompleted) {
        const auto& frame = w.rt.Frame();
        // The shorter wait of the two clocks, so each step lands on the next moment something is
        // due instead of passing through idle frames. With 0.8 s left on one and 0.5 on the other
        // the step is 0.5.
        const double next = std::min(scheduler.NextDueTime(engine::TimeStream::Scaled) - frame.time,
                                     scheduler.NextDueTime(engine::TimeStream::Real) - frame.realTime);
        // Nothing left to wait for, or the next event falls after the time limit: the match ends
        // undecided.
        if (!std::isfinite(next) || frame.realTime + next > deadline) break;
        // An overdue routine gives a negative wait; the clock must not go back.
        w.rt.Step(std::max(next, 0.0));
    }
    if (!match.GameCompleted) result.seconds = w.Now() - w.start;

    if (bot) {
        // Read from the bot's state at the end of the match, so it must come before the Stop
        // below. Only a bot that was not allowed to win from the start can count as stalled.
        result.stalled = !settings.canWinUser && (bot->CanWinUser() || bot->IsPaused());
        result.stallDecided = result.stalled && result.winner == 0;
        // Of the matches won by the player after a stall, those where the bot was already playing
        // on with leave to win.
        result.wonAfterStall = result.stallDecided && bot->CanWinUser() && !bot->IsPaused();
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        PictureResult p;
        p.difficulty = pictures[i].Difficulty;
        // A picture's time runs from the end of the one before, pauses included: finished at 20
        // and 45 s, the second took 25. If either moment is missing, the time keeps its default.
        const double before0 = i == 0 ? w.start : w.finished[0][i - 1];
        const double before1 = i == 0 ? w.start : w.finished[1][i - 1];
        if (w.finished[0][i] >= 0 && before0 >= 0) p.playerSeconds = w.finished[0][i] - before0;
        if (w.finished[1][i] >= 0 && before1 >= 0) p.botSeconds = w.finished[1][i] - before1;
        // A tie does not count for the bot; a picture the player never finished does.
        p.botFirst = w.finished[1][i] >= 0 && (w.finished[0][i] < 0 || w.finished[1][i] < w.finished[0][i]);
        result.pictures.push_back(p);
    }

    // The routines refer to locals of this call, so they are stopped before those go away, and
    // World is left with none running for the next match.
    local->Stop();
    if (bot) bot->Stop();
    w.host.KillAll();
    local->RemoveObserver(&w);
    if (bot) bot->RemoveObserver(&w);
    w.match = nullptr;
    return result;
}

// --- content

SimContent::SimContent() = default;
SimContent::~SimContent() = default;

bool SimContent::Load(const std::filesystem::path& contentDir, std::string& error) {
    _catalog = std::make_unique<gameserver::ContentCatalog>();
    if (!_catalog->Load(contentDir, error)) return false;
    Content::InitializeParsers(_content);
    // The parsers note the nickname list the client carries and the simulator does without.
    engine::PlatformLog::SetEcho(false);
    const bool parsed = _content.ParseServerContentData(&_catalog->Wire());
    // Switched back on before the result is looked at, so a failed parse does not leave the log
    // silent.
    engine::PlatformLog::SetEcho(true);
    if (!parsed) {
        error = "the content record of " + contentDir.string() + " was refused by the content parsers";
        return false;
    }
    return true;
}

int SimContent::MedalBound(int id, bool special) const {
    return _catalog ? _catalog->LevelMedalBound(id, special) : 0;
}

std::shared_ptr<LevelData> SimContent::Level(int id) const {
    auto level = std::make_shared<LevelData>();
    level->Id = id;
    level->Rounds = MakeDataList<std::shared_ptr<RoundData>>();
    // Before Load the level has no rounds, and Play returns at once for it.
    if (!_catalog) return level;
    const auto rounds = _catalog->LevelRounds(id);
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        auto round = std::make_shared<RoundData>();
        round->Order = static_cast<int>(r) + 1;
        round->Pictures = MakeDataList<PictureData>();
        for (const auto& pictureId : rounds[r]) {
            auto picture = _content.GetPicture(pictureId);
            // Unknown pictures are left out. Order is taken from the list's size, so no gap
            // appears: if the second of three is missing, the others get 1 and 2.
            if (!picture) continue;
            picture->ID = 0;
            std::transform(picture->ResourceID.begin(), picture->ResourceID.end(),
                           picture->ResourceID.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            picture->Order = static_cast<int>(round->Pictures->size()) + 1;
            round->Pictures->push_back(std::move(*picture));
        }
        level->Rounds->push_back(round);
    }
    return level;
}

}  // namespace sim
