/*
 * Keeps a match participant's picture countdown and passes its progress to registered listeners.
 * OnStart begins a one-second repeat that lowers PictureTimer, Pause and Continue hold and release
 * it, and Stop ends it. Reaching zero triggers nothing here.
 */
#include "match/AbstractGameUser.h"

#include <string>
#include <vector>

#include "core/Entry.h"
#include "data/Content.h"

AbstractGameUser::AbstractGameUser(engine::Scheduler& scheduler, const Content& content)
    : _content(content), _host(scheduler) {}

AbstractGameUser::~AbstractGameUser() = default;

void AbstractGameUser::Pause() {
    if (_isPaused) return;
    _isPaused = true;
    _timerTween.Pause();
}

void AbstractGameUser::Continue() {
    if (!_isPaused) return;
    _isPaused = false;
    _timerTween.Resume();
}

void AbstractGameUser::Stop() {
    _timerTween.Kill();
}

// The set stores plain pointers without owning them, so a listener must be removed before it is
// destroyed; adding one twice has no further effect.
void AbstractGameUser::AddObserver(IUserListner* observer) {
    if (observer) _listners.insert(observer);
}

void AbstractGameUser::RemoveObserver(IUserListner* observer) {
    _listners.erase(observer);
}

namespace {
// Calls `call` on each listener registered now that is still registered when its turn comes.
template <class Call>
void ForEachListener(const std::set<IUserListner*>& listeners, Call call) {
    if (listeners.empty()) return;
    if (listeners.size() == 1) {
        call(**listeners.begin());
        return;
    }
    // A callback may add or remove listeners, which would upset direct iteration over the set. The
    // copy keeps the loop valid, and the lookup skips those removed meanwhile; newcomers wait for
    // the next notification.
    const std::vector<IUserListner*> snapshot(listeners.begin(), listeners.end());
    for (IUserListner* listener : snapshot) {
        if (listeners.count(listener)) call(*listener);
    }
}
}  // namespace

void AbstractGameUser::NotifyDifferenceFound(int stageID, int diffID, DifferenceType type) {
    const int id = ID();
    ForEachListener(_listners,
                    [&](IUserListner& l) { l.ReceiveDifferenceFounded(id, stageID, diffID, type); });
}

void AbstractGameUser::NotifyRoundFinished(int roundID) {
    const int id = ID();
    ForEachListener(_listners, [&](IUserListner& l) { l.ReceiveRoundFinished(id, roundID); });
}

void AbstractGameUser::NotifyPictureFinished(int pictureID) {
    const int id = ID();
    ForEachListener(_listners, [&](IUserListner& l) { l.ReceivePictureFinished(id, pictureID); });
}

void AbstractGameUser::OnStart() {
    // A second start replaces the running repeat; otherwise two would each take off a second.
    _timerTween.Kill();
    _timerTween = _host.Repeat(
        1.0,
        [this] {
            if (PictureTimer > 0) PictureTimer -= 1;
        },
        engine::TimeStream::Real);
    // A start during a pause must stay held until Continue.
    if (_isPaused) _timerTween.Pause();
}

// Returns the seconds left before the reset. When no time is found for the new picture, the old
// countdown simply carries on.
float AbstractGameUser::ResetPictureTimerFor(const PictureData& data) {
    const float left = PictureTimer;
    SetPictureTimer(data);
    return left;
}

void AbstractGameUser::SetPictureTimer(const PictureData& data) {
    const auto& times = _content.Balance ? _content.Balance->TimesByDifficulty : nullptr;
    if (!times || times->empty()) return;
    // Difficulty is a zero-based index: with three times, 0 to 2 are accepted, while 3 logs a
    // warning and leaves the timer unchanged.
    if (data.Difficulty < 0 || static_cast<std::size_t>(data.Difficulty) >= times->size()) {
        Entry::Log(LogErrorType::Warning, "No picture time for difficulty " +
                                              std::to_string(data.Difficulty) + " of picture " +
                                              data.ResourceID);
        return;
    }
    PictureTimer = static_cast<float>((*times)[static_cast<std::size_t>(data.Difficulty)]);
}
