/*
 * Plays the end of a match as a chain of callbacks. Init hides what comes later and starts the win
 * or lose panel, whose completion calls OnPanelComplete; that starts the score list, whose
 * completion calls OnScoresShown, which brings in the buttons, the icon and the bonus or video
 * offer. A missing panel or score view is skipped by calling the next step directly, so the chain
 * still reaches the buttons. The steps share _result, the copy of the data taken in Init.
 */
#include "match/UIGameResultPopup.h"

#include "core/Entry.h"
#include "core/IAdsManager.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "data/Content.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/MatchSprites.h"
#include "match/UIGameplayStars.h"
#include "match/UILosePanel.h"
#include "match/UIResultScoreView.h"
#include "match/UIWinPanel.h"
#include "platform/AdsRewardType.h"
#include "ui/AdsOffer.h"
#include "ui/SimpleButton.h"
#include "ui/UIData.h"
#include "ui/UIServices.h"

namespace {

// An engine::Node pointer picks this overload, while component pointers pick the template below,
// which goes through GetNode. Null is accepted by both, so optional parts need no check at the
// call.
void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
template <class T>
void SetShown(T* component, bool shown) {
    if (component) component->GetNode().SetActive(shown);
}

// Without a tutorial manager there is no tutorial to wait for.
bool TutorialFullComplete() {
    ITutorialManager* tutorial = Entry::Tutorial();
    return !tutorial || tutorial->IsTutorialFullComplete();
}

bool FirstMatchTutorialComplete() {
    const ITutorialManager* tutorial = Entry::Tutorial();
    return !tutorial || tutorial->IsTutorialComplete(TutorialType::FirstMatch);
}

void PopIn(engine::Node& node, float from, double time, engine::Ease ease) {
    node.SetActive(true);
    // The start scale is set before the tween so that the node does not appear at full size first.
    node.SetLocalScale(from);
    engine::TweenScale(UIServices::Tweens(), node, 1.0f, time)
        .SetEase(ease)
        .SetUpdate(engine::TimeStream::Real);
}

// Each graphic under the node fades back to the alpha it had on entry, so one laid out at 0.5 ends
// at 0.5, not 1. Called again in mid-fade, it would take the half-way alpha as the new goal.
void FadeIn(engine::Node& node, double time) {
    for (engine::Graphic* g : node.GetComponentsInChildren<engine::Graphic>()) {
        const float alpha = g->Alpha();
        g->SetAlpha(0);
        engine::TweenAlpha(UIServices::Tweens(), *g, alpha, time).SetUpdate(engine::TimeStream::Real);
    }
}

}  // namespace

UIGameResultPopup::~UIGameResultPopup() = default;

void UIGameResultPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                             int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    if (const auto* result = UIData::As<UIGameResultPopupData>(_data, "UIGameResultPopup"))
        _result = *result;
    else
        Entry::Log(LogErrorType::CriticalError, NOT_RESULT_DATA_MESSAGE);
    const bool win = _result.IsWin;
    if (ISoundManager* sound = Entry::Sound())
        sound->PlayMusic(win ? "win_window_playback" : "lose_windows_playback");
    UIServices::PlaySound(win ? "win_windows" : "lose_windows");

    // The hiding must come before the panel is started: without a panel OnPanelComplete runs
    // inside Init, and hiding afterwards would undo what it shows.
    SetShown(_parts.adsOffer, false);
    SetShown(_parts.continueButton, false);
    SetShown(_parts.layoutTransform, false);
    SetShown(_parts.leagueLabel, false);
    SetShown(_parts.leagueScore, false);
    SetShown(_parts.showDifferencesButton, false);
    if (_parts.resultLabel)
        UIServices::Localized(*_parts.resultLabel, win ? "continue_label" : "retry_label");
    SetShown(_parts.winTransofrm, win);
    SetShown(_parts.loseTransofrm, !win);
    // The icon is hidden through its alpha, not its active state, because OnScoresShown fades that
    // alpha back to 1.
    if (_parts.icon) _parts.icon->SetAlpha(0);
    SetShown(_parts.stars, false);
    SetShown(_parts.closeButton, false);
    if (_parts.closeButton)
        _parts.closeButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnCancel();
        });

    // The two panels have different types, so both are cast to their common base to let the
    // conditional yield one pointer.
    UIResultPanel* panel = win ? static_cast<UIResultPanel*>(_parts.winTransofrm)
                               : static_cast<UIResultPanel*>(_parts.loseTransofrm);
    if (panel)
        panel->StartPlayback([this] { OnPanelComplete(); }, _result);
    else
        OnPanelComplete();
}

void UIGameResultPopup::OnPanelComplete() {
    // Without a score view OnScoresShown runs right here, before the star bar is brought in.
    if (_parts.resultScoreView)
        _parts.resultScoreView->Initialize(_result, [this] { OnScoresShown(); });
    else
        OnScoresShown();
    if (UIGameplayStars* stars = _parts.stars) {
        engine::Node& node = stars->GetNode();
        PopIn(node, 0.4f, 0.3, engine::Ease::OutBack);
        FadeIn(node, 0.3);
        stars->Initialize(_result.PicturesCount);
        if (_result.IsWin) {
            stars->UpdateProgress(_result.TotalProgress, STARS_TIME, STARS_OFFSET);
        }
    }
    SetShown(_parts.layoutTransform, true);
}

void UIGameResultPopup::OnScoresShown() {
    ShowConfirmButton();
    // The player's avatar stands beside the stars after a win and after a loss alike.
    if (_parts.icon) {
        const ::Content* content = Entry::Content();
        if (content && content->Profile) MatchSprites::Apply(*_parts.icon, content->Profile->Icon);
        engine::TweenAlpha(UIServices::Tweens(), *_parts.icon, 1.0f, ICON_FADE)
            .SetUpdate(engine::TimeStream::Real);
    }
    if (_result.IsWin) {
        // An empty optional means there is no bonus to show, whereas a bonus of 0 is a value and
        // is still displayed.
        if (_result.BonusScores) {
            if (_parts.bonusValueLabel) _parts.bonusValueLabel->SetText(std::to_string(*_result.BonusScores));
            PlayLeagueBonus();
        }
    } else {
        ShowAdsOffer();
    }
    // OnShowDifferences is read when the scores are done, so whoever shows the popup has to set it
    // before then. The tap tests it again in case it was cleared meanwhile.
    if (OnShowDifferences && _parts.showDifferencesButton) {
        SetShown(_parts.showDifferencesButton, true);
        _parts.showDifferencesButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            if (OnShowDifferences) OnShowDifferences();
        });
    }
    _finished = true;
}

void UIGameResultPopup::ShowConfirmButton() {
    // Until the first-match tutorial is done, the player gets both buttons at once.
    if (FirstMatchTutorialComplete()) {
        if (engine::RoutineHost* host = Host())
            host->Delay(
                CLOSE_DELAY, [this] { SetShown(_parts.closeButton, true); }, engine::TimeStream::Real);
    } else {
        SetShown(_parts.closeButton, true);
    }
    // The close button is already dealt with at this point, so a layout without a continue button
    // can still be left.
    if (!_parts.continueButton) return;
    _parts.continueButton->Initialize([this] {
        UIServices::PlaySound("tap_click");
        // Play on, won or lost: after a loss the next request meets the wait between matches
        // (its countdown and buy-off) before the match. While the tutorial leads, back to it.
        if (TutorialFullComplete())
            OnConfirm();
        else
            OnCancel();
    });
    PopIn(_parts.continueButton->GetNode(), 0, 0.4, engine::Ease::InOutBack);
}

void UIGameResultPopup::ShowAdsOffer() {
    if (!Entry::Ads()) {
        Entry::Log(LogErrorType::Warning, NO_ADS_MESSAGE);
        return;
    }
    AdsOffer* offer = _parts.adsOffer ? _parts.adsOffer->GetComponent<AdsOffer>() : nullptr;
    if (_parts.adsBonusButton)
        _parts.adsBonusButton->Initialize([this] {
            // The click is reported before the video is requested, and Refresh then re-evaluates
            // the offer. The advertising service is looked up again because the tap comes long
            // after the check above.
            UIServices::PlaySound("tap_click");
            if (_result.OnAdsBonusClicked) _result.OnAdsBonusClicked();
            if (IAdsManager* ads = Entry::Ads())
                ads->ShowRewardedVideo(static_cast<std::int32_t>(AdsRewardType::COINS));
            Refresh();
        });
    // Opens the gate in Refresh. Until then a refresh must not touch the offer, which Init has
    // hidden and which a win never shows.
    _offerShown = true;
    // The offer appears only while the server still pays for a video today.
    if (offer)
        offer->PlayAppearAnimation();
    else
        SetShown(_parts.adsOffer, false);
}

void UIGameResultPopup::Refresh() {
    if (!_offerShown || !_parts.adsOffer) return;
    if (AdsOffer* offer = _parts.adsOffer->GetComponent<AdsOffer>()) offer->Refresh();
}

void UIGameResultPopup::PlayLeagueBonus() {
    // Label and score are optional independently of each other; a missing one is skipped and the
    // other still animates.
    for (engine::Node* node : {_parts.leagueLabel, _parts.leagueScore}) {
        if (!node) continue;
        PopIn(*node, 0.4f, 0.3, engine::Ease::OutBack);
        FadeIn(*node, 0.3);
    }
}
