/*
 * Fills the duel popup from the level it is given and lets it confirm itself when a countdown runs
 * out. Init reads the level, sets texts, tints and dot rows, then starts StartCountdown on the
 * popup's host, and the end of that routine calls OnConfirm. Show and Hide wrap the base class
 * versions in a fade of the group's alpha. Waits and tweens here run in real time.
 */
#include "match/UIDuelPopup.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/UIDuelPopupData.h"
#include "match/UIDuelUserView.h"
#include "match/UIStageProgress.h"
#include "match/UserData.h"
#include "ui/UIServices.h"
#include "ui/UIWaitPopup.h"

void UIDuelPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                       int orderInLayer) {
    // The base call comes first because it takes over the data, and the cast below reads it back
    // from _data.
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    // The pointer form of any_cast gives null for a wrong or empty payload instead of throwing.
    const auto* duel = std::any_cast<UIDuelPopupData>(&_data);
    if (!duel || !duel->Level) {
        Entry::Log(LogErrorType::CriticalError, NOT_DUEL_DATA_MESSAGE);
        return;
    }
    const LevelData& level = *duel->Level;
    // Both counts stay 0 when the level has no round, picture or difference list. The labels then
    // read 0 and no dot row is switched on.
    int pictures = 0, differences = 0;
    if (level.Rounds && !level.Rounds->empty() && level.Rounds->front()) {
        const RoundData& round = *level.Rounds->front();
        if (round.Pictures && !round.Pictures->empty()) {
            pictures = static_cast<int>(round.Pictures->size());
            const auto& first = round.Pictures->front().Differences;
            differences = first ? static_cast<int>(first->size()) : 0;
        }
    }
    for (engine::Text* text : _parts.textsToColor)
        if (text) text->SetColor(level.IsRare ? RARE_TINT : NORMAL_TINT);
    if (_parts.rareBack) _parts.rareBack->SetActive(level.IsRare);
    if (_parts.back) _parts.back->SetActive(!level.IsRare);

    if (_parts.player) {
        const ::Content* content = Entry::Content();
        std::string nickname = content && content->Profile ? content->Profile->Nickname : std::string();
        if (nickname.empty()) nickname = engine::ToUpperCase(UIServices::Localize("you_label"));
        _parts.player->Initialize(nickname, content && content->Profile ? content->Profile->Icon : "");
    }
    if (_parts.opponent && level.Oppenets && !level.Oppenets->empty()) {
        const UserData& opponent = level.Oppenets->front();
        _parts.opponent->Initialize(opponent.Nickname(), opponent.IconID());
    }
    if (_parts.pictureConditionText) _parts.pictureConditionText->SetText(std::to_string(pictures));
    if (_parts.differencesConditionText)
        _parts.differencesConditionText->SetText(std::to_string(differences));
    // Rows past the picture count are left as laid out, not hidden: with 3 pictures and 5 rows,
    // rows 0 to 2 are activated and 3 and 4 are untouched.
    for (std::size_t i = 0; i < _parts.stageProgresses.size(); ++i) {
        UIStageProgress* row = _parts.stageProgresses[i];
        if (!row || static_cast<int>(i) >= pictures) continue;
        row->GetNode().SetActive(true);
        row->Initialize(differences);
    }
    if (engine::RoutineHost* host = Host())
        _countdownRoutine = host->Start(
            StartCountdown(COUNTDOWN), [this] { OnConfirm(); }, "DuelCountdown");
}

// Counts waitFor down to 0 inclusive, so a value of 3 gives four passes (3, 2, 1, 0) and ends
// after four seconds. A negative value ends at once.
engine::Routine UIDuelPopup::StartCountdown(int waitFor) {
    int left = waitFor;
    while (left >= 0) {
        if (_parts.clock && _parts.startsInLabel) {
            _parts.startsInLabel->SetText(UIServices::Format(
                "{0}: {1}", {UIServices::Localize("starts_in_label"), UIWaitPopup::FormatTime(left)}));
            engine::TweenManager& tweens = UIServices::Tweens();
            engine::Node& clock = *_parts.clock;
            // The pulse takes 0.2 s up and 0.2 s down, which fits inside the one-second step. The
            // tick sounds at the peak.
            engine::TweenScale(tweens, clock, 1.05f, 0.2)
                .SetUpdate(engine::TimeStream::Real)
                .OnComplete([&tweens, &clock] {
                    UIServices::PlaySound("ticking");
                    engine::TweenScale(tweens, clock, 1.0f, 0.2).SetUpdate(engine::TimeStream::Real);
                });
        }
        co_await engine::Wait::RealSeconds(1);
        left -= 1;
    }
}

void UIDuelPopup::Show() {
    UIBasePopup::Show();
    if (!_parts.group) return;
    engine::KillTweens(GetNode());
    _parts.group->SetAlpha(0);
    engine::TweenAlpha(UIServices::Tweens(), *_parts.group, 1.0f, FADE_TIME)
        .SetUpdate(engine::TimeStream::Real);
}

void UIDuelPopup::Hide() {
    // Without a group, or when the popup is already inactive, there is no fade to wait for and it
    // is hidden at once. Otherwise the base Hide runs only when the fade ends, so the node stays
    // active for FADE_TIME.
    if (!_parts.group || !GetNode().ActiveInHierarchy()) {
        UIBasePopup::Hide();
        return;
    }
    engine::TweenAlpha(UIServices::Tweens(), *_parts.group, 0.0f, FADE_TIME)
        .SetUpdate(engine::TimeStream::Real)
        .OnComplete([this] { UIBasePopup::Hide(); });
}
