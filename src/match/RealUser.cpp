/*
 * Runs the local player's round as one coroutine that polls, while taps arrive separately through
 * callbacks handed to the picture holders. Start waits on the current holder's progress and the
 * callbacks change counts, sounds and effects, so the two meet only in the holders and the shared
 * GameData. The connection check is awaited inside the picture loop, so the round cannot move on
 * while the notice is open. The `_alive` flag cuts the callbacks off when the participant goes.
 */
#include "match/RealUser.h"

#include "match/UIMissEffect.h"
#include "vfx/VisualEffect.h"

#include <algorithm>
#include <vector>

#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "core/InformPopupData.h"
#include "core/InvalidOperationException.h"
#include "core/UIpopupType.h"
#include "engine/device/DeviceInfo.h"
#include "engine/runtime/Runtime.h"
#include "match/GameData.h"
#include "ui/UIBasePopup.h"
#include "ui/UIPopupManager.h"
#include "vfx/IVFXManger.h"

namespace {
// Runs while the delegating constructor's arguments are evaluated, so without a root the exception
// leaves before any part of the participant exists.
engine::Scheduler& RootScheduler() {
    Entry* root = Entry::Instance();
    if (!root) throw InvalidOperationException("No root to run the match on");
    return root->Runtime().Routines();
}

// Without a sound manager the call does nothing, so the match logic needs no check of its own.
void Play(std::string_view sound) {
    if (auto* s = Entry::Sound()) s->PlaySound(sound, true, false);
}
}  // namespace

RealUser::RealUser(GameData& data) : RealUser(data, RootScheduler()) {}

// The base is initialised before `_data`, so it takes the content from the parameter. Only a
// reference is stored: the GameData must outlive this object.
RealUser::RealUser(GameData& data, engine::Scheduler& scheduler)
    : AbstractGameUser(scheduler, data.GetContent()), _data(data) {}

// Cleared before the members are destroyed, so a callback arriving during the rest of the
// destruction already sees false.
RealUser::~RealUser() {
    *_alive = false;
}

engine::Routine RealUser::Start(std::shared_ptr<RoundData> round) {
    OnStart();
    // This reference is used only before the first co_await, so it is not carried over a
    // suspension.
    GameUser& user = _data.User();
    user.HintsUsed = 0;
    user.SpendCoinsFines = 0;
    user.SpendCoinsHints = 0;
    user.MissClicksCount = 0;
    _data.TotalHints = 0;
    _data.TotalHintCoins = 0;
    _data.TotalMissClicks = 0;
    _data.TotalPenaltyUses = 0;
    _data.TotalDifferencesFound = 0;

    IGameScreen* screen = _data.UIGameScreen;
    if (!screen) {
        Entry::Log(LogErrorType::CriticalError, "The local player's round has no game screen");
        co_return;
    }
    // A copy, so sorting leaves the round's own list alone. A null round or list gives no
    // pictures, and the routine goes straight to the round-finished event. The stable sort keeps
    // the list's order among pictures of equal Order.
    std::vector<PictureData> pictures;
    if (round && round->Pictures) pictures = *round->Pictures;
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const PictureData& a, const PictureData& b) { return a.Order < b.Order; });

    std::vector<IPictureHolder*> holders;
    holders.reserve(pictures.size());
    // The callbacks hold the flag weakly, so `this` is touched only if the flag still exists and
    // is true.
    const std::weak_ptr<bool> alive = _alive;
    for (const auto& picture : pictures) {
        IPictureHolder* holder = screen->GetPictureHolder(
            picture,
            [this, alive](int order, int diffID, DifferenceType type) {
                if (auto a = alive.lock(); a && *a) NotifyDifferenceFound(order, diffID, type);
            },
            [this, alive] {
                if (auto a = alive.lock(); a && *a) ReceiveMissclick(_data);
            });
        // A missing holder costs just its own picture: with one of three missing, the other two
        // are played and the round still finishes.
        if (!holder) {
            Entry::Log(LogErrorType::CriticalError, "No picture holder for picture " + picture.ResourceID);
            continue;
        }
        holder->Enable(false);
        holders.push_back(holder);
    }

    for (IPictureHolder* holder : holders) {
        // Showing the picture, making it current and resetting progress and timer happen without a
        // co_await in between, so other routines on the scheduler do not run halfway through the
        // switch.
        holder->Enable(true);
        _data.UICurrentPicture = holder;
        if (_data.UICurrentPictureProgress)
            _data.UICurrentPictureProgress->Set(holder->TotalDifferencesCount());
        ResetPictureTimerFor(holder->Data());
        // Progress is read once per pass, so a picture solved 0.1 s into a wait is noticed about
        // 0.4 s later. A holder that is not in progress from the start is finished at once.
        while (holder->InProgress()) {
            co_await CheckInternetConnection();
            co_await engine::Wait::Seconds(CONNECTION_CHECK_PERIOD);
        }
        NotifyPictureFinished(holder->Order());
    }
    NotifyRoundFinished(round ? round->Order : 0);
}

void RealUser::NotifyDifferenceFound(int stageID, int diffID, DifferenceType type) {
    AbstractGameUser::NotifyDifferenceFound(stageID, diffID, type);
    Play("hit");
    Play("green_frame");
    // Raised after the base call, so code run from that call does not yet see this increment.
    ++_data.TotalDifferencesFound;
}

// The player's counters belong to one picture and are cleared after the base call, so code run
// from it can still read them. The match totals are left alone.
void RealUser::NotifyPictureFinished(int pictureID) {
    AbstractGameUser::NotifyPictureFinished(pictureID);
    Play("next_pic");
    if (_data.Users.empty()) return;
    GameUser& user = _data.User();
    user.HintsUsed = 0;
    user.SpendCoinsFines = 0;
    user.SpendCoinsHints = 0;
    user.MissClicksCount = 0;
}

void RealUser::ReceiveMissclick(GameData& data) {
    if (auto* vfx = Entry::VFX()) {
        const engine::Vec2 at = data.UIGameScreen ? data.UIGameScreen->TouchWorldPosition() : engine::Vec2{};
        if (VisualEffect* effect =
                vfx->SpawnFX("miss_effect", engine::Vec3{at.x, at.y, 0}, engine::Color::White()))
            effect->GetNode().AddComponent<UIMissEffect>();
    }
    Play("miss");
    // The match's count is evaluated first, so the miss is recorded even when there is no screen
    // to show the penalty.
    if (data.ReceiveMissclick() && data.UIGameScreen)
        data.UIGameScreen->EnableMissPenalty(MISS_PENALTY_DURATION);
}

// A missing device counts as connected. If the player answers twice while still offline, the
// notice appears twice, but the sessions are paused once and continued once.
engine::Routine RealUser::CheckInternetConnection() {
    bool lost = false;
    for (;;) {
        const engine::DeviceInfo* device = Entry::Device();
        if (!device || device->IsReachable()) break;
        if (!lost) {
            lost = true;
            SetPaused(true);
        }
        co_await ShowNoInternet();
    }
    // Without a loss nothing is continued, so a passing check does not undo a pause made
    // elsewhere.
    if (lost) SetPaused(false);
}

engine::Routine RealUser::ShowNoInternet() {
    // Shared with the popup's callback, which may outlive this coroutine's frame; a local captured
    // by reference could then dangle.
    auto acknowledged = std::make_shared<bool>(false);
    if (IUIPopupManager* popups = Entry::Popups()) {
        InformPopupData data;
        data.panelType = InformPanel::Warning;
        data.titleKey = "warning_label";
        data.messageKey = "no_connection_description";
        auto answer = [acknowledged](UIBasePopup*) { *acknowledged = true; };
        popups->ShowPopup(UIpopupType::INFORM, data, 1, answer, answer);
    } else {
        Entry::Log(LogErrorType::Warning, "No popup manager for the no-connection notice");
        *acknowledged = true;
    }
    // At least one poll, so a notice that cannot be shown does not spin the connection watch.
    do {
        co_await engine::Wait::Seconds(NOTICE_POLL_PERIOD);
    } while (!*acknowledged);
}

void RealUser::SetPaused(bool paused) {
    for (auto& user : _data.Users) {
        // Participants without a session are skipped, so a pause can come before all of them have
        // one.
        if (!user.Session) continue;
        if (paused)
            user.Session->Pause();
        else
            user.Session->Continue();
    }
}
