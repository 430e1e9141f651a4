/*
 * Plays a bot's side of a round. Start builds one not-found list per picture Order and then waits
 * on the think loop, which on an unpaused tick draws a difficulty and hands it to TryFind. TryFind
 * takes a match off the current picture's list and tells the observers about the find, then about
 * a finished round or picture. The loop reads its pace from the finds recorded in the match's
 * Users, so finds reach it only after they are registered there.
 */
#include "match/FakeUser.h"

#include <algorithm>
#include <cstdlib>

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "data/DynamicData.h"
#include "engine/runtime/Runtime.h"
#include "match/GameData.h"

namespace {
const GameData& RootMatch() {
    auto* live = Entry::DynamicData();
    if (!live || !live->GameData) throw InvalidOperationException("No match to play the bot in");
    return *live->GameData;
}

engine::Scheduler& RootScheduler() {
    Entry* root = Entry::Instance();
    if (!root) throw InvalidOperationException("No root to run the match on");
    return root->Runtime().Routines();
}

bool Matches(const DifferenceData& difference, DifferenceType type) {
    return difference.Difficulty == static_cast<std::int32_t>(type);
}
}  // namespace

FakeUser::FakeUser(int id, bool canWinUser)
    : FakeUser(id, canWinUser, RootMatch(), RootScheduler(), Entry::Random()) {}

// The match and the generator are kept by reference and must outlive the bot. _logic is built
// before _match and _random, which is fine because its constructor only stores the reference to
// the bot.
FakeUser::FakeUser(int id, bool canWinUser, const GameData& match, engine::Scheduler& scheduler,
                   std::mt19937& random)
    : AbstractGameUser(scheduler, match.GetContent()),
      _id(id),
      _canWinUser(canWinUser),
      _logic(*this),
      _match(match),
      _random(random) {}

FakeUser::~FakeUser() = default;

engine::Routine FakeUser::Start(std::shared_ptr<RoundData> roundData) {
    OnStart();
    _roundData = std::move(roundData);
    _notFoundedDifferencesPerPicture.clear();
    const PictureData* last = nullptr;
    const PictureData* first = nullptr;
    if (_roundData && _roundData->Pictures) {
        for (const auto& picture : *_roundData->Pictures) {
            // First and last go by Order, not by list position: Orders 3, 1, 2 give first 1 and
            // last 3.
            if (!first || picture.Order < first->Order) first = &picture;
            if (!last || picture.Order > last->Order) last = &picture;
            // A picture without differences still gets an empty list, which counts as finished in
            // TryFind's round check.
            auto& list = _notFoundedDifferencesPerPicture[picture.Order];
            list = picture.Differences ? *picture.Differences : std::vector<DifferenceData>{};
        }
    }
    _currentPictureOrder = first ? first->Order : 0;
    if (last) ResetPictureTimerFor(*last);
    const engine::RoutineHandle think = _logic.Start();
    co_await engine::Wait::For(think);
}

void FakeUser::Stop() {
    AbstractGameUser::Stop();
    _logic.Stop();
    IsActive = false;
}

bool FakeUser::TryFind(DifferenceType type) {
    auto current = _notFoundedDifferencesPerPicture.find(_currentPictureOrder);
    if (current == _notFoundedDifferencesPerPicture.end()) return false;
    std::vector<DifferenceData>& list = current->second;
    const auto candidates =
        std::count_if(list.begin(), list.end(), [type](auto& d) { return Matches(d, type); });
    if (candidates == 0) return false;

    // Counts over the whole round: one difference left here and one in a later picture make 2, so
    // the bot doesn't stall yet.
    std::size_t remaining = 0;
    for (const auto& [order, differences] : _notFoundedDifferencesPerPicture) remaining += differences.size();
    if (remaining == 1 && !_canWinUser) {
        // The round's last difference: give the local player two minutes to catch up.
        Pause();
        Host().Delay(
            STALL_SECONDS,
            [this] {
                // The permission is set before play resumes, so the next matching draw passes the
                // check above instead of stalling again.
                _canWinUser = true;
                Continue();
            },
            engine::TimeStream::Real);
        return false;
    }

    std::uniform_int_distribution<long> pick(0, candidates - 1);
    long k = pick(_random);
    auto chosen = list.begin();
    // k counts down on matching entries only: with three candidates and k = 1 the first match is
    // skipped and the second taken. The loop needs no end check because candidates is at least 1
    // and k is below it.
    for (;; ++chosen) {
        if (Matches(*chosen, type) && k-- == 0) break;
    }
    // A copy, because the erase below invalidates the iterator.
    const DifferenceData found = *chosen;
    // Off the list before it is announced, so an observer sees the bot's state after the find.
    list.erase(chosen);
    NotifyDifferenceFound(_currentPictureOrder, found.Id, type);
    // candidates was counted before the erase, so more than 1 means this picture still has
    // differences and neither it nor the round can be finished.
    if (candidates > 1) return true;

    // The round is tested before the picture, so the find that empties the last list announces the
    // finished round and no finished picture.
    const bool roundDone =
        std::all_of(_notFoundedDifferencesPerPicture.begin(), _notFoundedDifferencesPerPicture.end(),
                    [](const auto& entry) { return entry.second.empty(); });
    if (roundDone) {
        NotifyRoundFinished(_roundData ? _roundData->Order : 0);
        return true;
    }
    auto now = _notFoundedDifferencesPerPicture.find(_currentPictureOrder);
    if (now != _notFoundedDifferencesPerPicture.end() && now->second.empty()) {
        const PictureData* next = nullptr;
        for (const auto& picture : *_roundData->Pictures) {
            if (picture.Order > _currentPictureOrder) {
                next = &picture;
                break;
            }
        }
        const int finished = _currentPictureOrder;
        // Observers are called while CurrentPictureOrder still gives the finished picture; the
        // move to the next one follows.
        NotifyPictureFinished(finished);
        if (next) _currentPictureOrder = next->Order;
    }
    return true;
}

// --- the think loop

engine::RoutineHandle FakeUser::UserLogic::Start() {
    _currentRoutine.Kill();
    _currentRoutine = _session.Host().StartOwned(Think(), "bot think");
    return _currentRoutine.Handle();
}

void FakeUser::UserLogic::Stop() {
    _currentRoutine.Kill();
}

engine::Routine FakeUser::UserLogic::Think() {
    _thinkTime = 0;
    _session.InternalTimescale = CheckForUserProgress();
    for (;;) {
        // At InternalTimescale 0.5 and Timescale 1 the wait is 1 s, at 1.5 it is about 0.33 s, yet
        // a tick counts as 0.5 s of think time either way. Timescale is a divisor and must stay
        // above 0.
        co_await engine::Wait::Seconds(static_cast<double>(UPDATE_TIME) / _session.InternalTimescale /
                                       _session.Timescale);
        if (_session.IsPaused()) continue;
        _thinkTime += UPDATE_TIME;
        const DifferenceType type = GetFoundedDifferenceType(_thinkTime);
        // A draw that takes nothing keeps the think time, so it goes on growing until a find
        // succeeds.
        if (type != DifferenceType::NONE && _session.TryFind(type)) _thinkTime = 0;
        // An observer may stop the bot during the find above; this check ends the loop before
        // another wait.
        if (!_session.IsActive) co_return;
        _session.InternalTimescale = CheckForUserProgress();
    }
}

DifferenceType FakeUser::UserLogic::GetFoundedDifferenceType(float thinkTime) {
    const float t = thinkTime;
    auto draw = [this] {
        std::uniform_real_distribution<float> base(0.75f, 1.0f);
        std::uniform_real_distribution<float> spread(-0.3f, 0.4f);
        // Drawn in its own statement to fix the order of the two draws; within one sum the order
        // would be unspecified.
        const float a = base(_session._random);
        return a + spread(_session._random);
    };
    // The lowest draw is 0.75 - 0.3 = 0.45, so on half-second ticks EASY first becomes possible at
    // t = 5.5 (5.5 / 12 = 0.458) and MEDIUM at t = 10 (10 / 22 = 0.455).
    if (t > MinEasyTime && t <= MaxEasyTime && draw() < t / MaxEasyTime) return DifferenceType::EASY;
    if (t > MinMedTime && t <= MaxMedTime && draw() < t / MaxMedTime) return DifferenceType::MEDIUM;
    if (t > MinHardTime && draw() < t / MaxHardTime) return DifferenceType::HARD;
    return DifferenceType::NONE;
}

float FakeUser::UserLogic::CheckForUserProgress() const {
    const auto& users = _session._match.Users;
    // An id without an entry in Users counts as 0 finds.
    const auto found = [&users](int id) {
        return id >= 0 && static_cast<std::size_t>(id) < users.size()
                   ? users[static_cast<std::size_t>(id)].DifferencesFoundedTotal()
                   : 0;
    };
    const int d = std::clamp(found(_session._id) - found(0), -DIFFERENCES_FOR_ODDS, DIFFERENCES_FOR_ODDS);
    if (d == -1 || d == 0) return 1.0f;
    const double k = std::abs(d) / static_cast<double>(DIFFERENCES_FOR_ODDS);
    // A lead of 5 is clamped to 3, so k = 1 and the speed is 0.5; two behind gives k = 0.67 and a
    // speed of about 1.33.
    return static_cast<float>(d >= 1 ? 1.0 + (0.5 - 1.0) * k : 1.0 + (1.5 - 1.0) * k);
}
