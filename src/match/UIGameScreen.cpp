/*
 * Connects the running match with the game screen's views. Initialize sets up the header, buttons,
 * quest rows and timers; GetPictureHolder and GetPlayerView create views on request; the Receive
 * methods then pass finds, finished pictures and the finished round on to them. The match is not
 * owned here but looked up through Match() at each use, and it may be absent. Finishing a picture
 * pauses the player's session, plays the completion animation, credits the time bonus and slides
 * to the next picture, and the event raised at the end of the animation releases the handlers kept
 * by ReceiveRoundFinished.
 */
#include "match/UIGameScreen.h"

#include "ui/UIMedalConversionEffect.h"
#include "vfx/VisualEffect.h"

#include <algorithm>

#include "core/Entry.h"
#include "core/IGameplayManager.h"
#include "core/ITutorialManager.h"
#include "core/InformPanel.h"
#include "core/InformPopupData.h"
#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/GameData.h"
#include "match/UIBotScoreElement.h"
#include "match/UICurrentPictureProgress.h"
#include "match/UIGameScreenLandscape.h"
#include "match/UIGameSettingsButton.h"
#include "match/UIGameplayLock.h"
#include "match/UIGameplayStars.h"
#include "match/UIPictureAnimation.h"
#include "match/UIPictureHolder.h"
#include "match/UIRankManager.h"
#include "match/UIScoreElement.h"
#include "match/UIUserScoreElement.h"
#include "ui/SimpleButton.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UIServices.h"
#include "ui/UIWaitPopup.h"
#include "vfx/IVFXManger.h"

namespace {

const ::Content* ContentRoot() {
    return Entry::Content();
}

bool LeagueEnabled() {
    const ::Content* content = ContentRoot();
    return content && content->Profile && content->Profile->LeagueEnabled;
}

// The tutorial's first match (from loading the first-match tutorial until it ends).
bool IsFirstMatch() {
    const ITutorialManager* tutorial = Entry::Tutorial();
    return tutorial && tutorial->IsFirstMatch();
}

// The first-match tutorial has not yet reached the stage that asks the player to find: its
// introduction's step views cover the picture.
bool IsFirstMatchIntroShown() {
    const ITutorialManager* tutorial = Entry::Tutorial();
    // The comparison relies on the order of the TutorialStageType values: any stage value below
    // FirstMatch_1 counts as introduction while this tutorial is active.
    return tutorial && tutorial->IsTutorialTypeActive(TutorialType::FirstMatch) &&
           tutorial->CurrentStageType() < TutorialStageType::FirstMatch_1;
}

// The tutorial's hint stage: its hint costs nothing.
bool IsFreeHintStage() {
    const ITutorialManager* tutorial = Entry::Tutorial();
    return tutorial && tutorial->IsTutorialActive() &&
           tutorial->CurrentStageType() == TutorialStageType::FirstMatch_2;
}

// The first picture is done with (solved, or the first match is over): its tutorial stage ends.
void EndFirstMatchHintStage() {
    if (ITutorialManager* tutorial = Entry::Tutorial()) tutorial->NextTutorialStage();
}

void LockInterface(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

// Quitting and the penalty popup both end the match here. User ids are indexes into Users starting
// at 0 for the local player, so -1 matches nobody.
void CompleteWithNoWinner() {
    if (IGameplayManager* game = Entry::Game()) game->CompleteGame(-1);
}

}  // namespace

UIGameScreen::~UIGameScreen() {
    // The repeating quest timer calls back into this screen and has to stop before the members go.
    // The match is detached only if it still points here, so a screen that has since taken this
    // one's place keeps its link.
    _call.Kill();
    if (GameData* match = Match(); match && match->UIGameScreen == this) match->DetachScreen();
}

engine::RoutineHost* UIGameScreen::Host() {
    // Created on first use and null while there is no scheduler, so callers check the result. A
    // failed attempt is repeated on the next call.
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

GameData* UIGameScreen::Match() const {
    ::DynamicData* live = Entry::DynamicData();
    // The pointer is borrowed from the live data. Code that runs later should call Match() again,
    // or hold a weak_ptr as the bonus credit in ReceivePictureFinished does, instead of keeping
    // it.
    return live ? live->GameData.get() : nullptr;
}

bool UIGameScreen::HasTimer() const {
    const ::Content* content = ContentRoot();
    // LeagueEnabled has already proved content non-null, so it has to stay first in this chain.
    return LeagueEnabled() && content->Balance && content->Balance->TimesByDifficulty &&
           !content->Balance->TimesByDifficulty->empty();
}

int UIGameScreen::PicturesCount() const {
    GameData* match = Match();
    if (!match || !match->CurrentRound || !match->CurrentRound->Pictures) return 0;
    return static_cast<int>(match->CurrentRound->Pictures->size());
}

engine::Node* UIGameScreen::HintButtonTransform() const {
    // UIDifference takes this node as the starting point of a bought hint; null makes the hint
    // play at the difference itself.
    return _parts.hintButton ? &_parts.hintButton->GetNode() : nullptr;
}

engine::Vec2 UIGameScreen::TouchWorldPosition() const {
    GameData* match = Match();
    if (auto* holder = match ? dynamic_cast<UIPictureHolder*>(match->UICurrentPicture) : nullptr)
        return holder->LastMissWorld();
    return {};
}

void UIGameScreen::Initialize(UIGameScreenController* controller) {
    UIBaseWindow<UIGameScreenController>::Initialize(controller);
    UIServices::PlaySound("open_round");
    const bool timer = HasTimer();
    // _currentPictureIndex is used first and advanced afterwards, so between calls it holds the
    // index of the picture that comes next. ReceivePictureFinished follows the same pattern.
    SetPictureIndexInHeader(_currentPictureIndex, PicturesCount());
    _currentPictureIndex += 1;
    if (_parts.pictureCounterWithTimer) _parts.pictureCounterWithTimer->SetActive(timer);
    if (_parts.pictureCounterWithoutTimer) _parts.pictureCounterWithoutTimer->SetActive(!timer);
    if (_parts.hintButton)
        _parts.hintButton->Initialize([] {
            if (IGameplayManager* game = Entry::Game()) game->OpenHint();
        });
    const bool firstMatch = IsFirstMatch();
    // Both buttons are hidden during the tutorial's first match. The hint button comes back in
    // ReceivePictureFinished once a picture is done.
    if (_parts.questButton) _parts.questButton->GetNode().SetActive(!firstMatch);
    if (_parts.hintButton) _parts.hintButton->GetNode().SetActive(!firstMatch);
    if (_parts.stars) _parts.stars->Initialize(PicturesCount());
    GameData* match = Match();
    if (_parts.episodeLabel && match && match->CurrentLevel)
        _parts.episodeLabel->SetText(UIServices::Format(
            "{0} {1}", {UIServices::Localize("episode_label"), std::to_string(match->CurrentLevel->Id)}));
    const ::Content* content = ContentRoot();
    // The laid-out size, position and font size are saved before the first ShowHintPrice, which
    // restores them on each call. Saved later, they could already be those of the free caption.
    if (_parts.hintCostLabel) {
        engine::Node& cost = _parts.hintCostLabel->GetNode();
        _hintCostSize = cost.SizeDelta();
        _hintCostPosition = cost.AnchoredPosition();
        _hintCostFontSize = _parts.hintCostLabel->FontSize();
    }
    // Whether the hint is free depends on the tutorial stage, so the price is redrawn whenever a
    // stage starts or ends.
    if (ITutorialManager* tutorial = Entry::Tutorial()) {
        _stageStarted =
            tutorial->OnTutorialStageStarted().Subscribe([this](TutorialStageType) { ShowHintPrice(); });
        _stageEnded =
            tutorial->OnTutorialStageEnded().Subscribe([this](TutorialStageType) { ShowHintPrice(); });
    }
    ShowHintPrice();
    for (auto* button : _parts.settingsButtons) button->onLeave = [this] { AskToQuit(); };

    const auto quest = content && content->Profile ? content->Profile->Quest : nullptr;
    if (quest && quest->Goals && _parts.content && _parts.uiQuestRewardTemplate)
        for (const auto& goal : *quest->Goals) {
            // Null goals get no row. Refresh skips them in the same way, which keeps rows and
            // goals paired.
            if (!goal) continue;
            engine::Text& entry = _parts.uiQuestRewardTemplate(*_parts.content);
            _instantiatedRewards.push_back(&entry);
        }
    Refresh();
    // The remaining time is copied once and then counted down locally, one per second.
    _timerValue = quest ? quest->RemainSeconds : 0;
    auto showQuestsTimer = [this] {
        if (!_parts.questsTimer) return;
        // For 7530 seconds this gives 2 hours and 125 - 120 = 5 minutes, shown as "02h 05m". The
        // count goes on below zero, where the clamps hold the text at "00h 00m".
        const int hours = _timerValue / 3600;
        const int minutes = _timerValue / 60 - hours * 60;
        char text[32];
        std::snprintf(text, sizeof text, "%02dh %02dm", std::max(hours, 0), std::max(minutes, 0));
        _parts.questsTimer->SetText(text);
    };
    showQuestsTimer();
    if (engine::RoutineHost* host = Host())
        _call = host->Repeat(
            1,
            [this, showQuestsTimer] {
                _timerValue -= 1;
                showQuestsTimer();
            },
            engine::TimeStream::Real);
    if (engine::Runtime* runtime = UIServices::Runtime())
        _frame = runtime->Loop().On(engine::FramePhase::Update,
                                    [this](const engine::FrameContext&) { UpdateTimer(); });
}

void UIGameScreen::ShowHintPrice() {
    // Switches the label between the price with its coin and the free caption. Size, position and
    // font size are first reset to the saved layout, so repeated calls in either state do not add
    // up.
    if (!_parts.hintCostLabel) return;
    engine::Text& label = *_parts.hintCostLabel;
    engine::Node& cost = label.GetNode();
    engine::Node* coin = _parts.hintButton ? _parts.hintButton->GetNode().Find("Coin") : nullptr;
    const bool free = IsFreeHintStage();
    if (coin) coin->SetActive(!free);
    cost.SetSizeDelta(_hintCostSize);
    cost.SetAnchoredPosition(_hintCostPosition);
    label.SetFontSize(_hintCostFontSize);
    if (!free) {
        label.SetAlignment(engine::TextAnchor::MiddleRight);
        const ::Content* content = ContentRoot();
        label.SetText(content && content->Balance ? std::to_string(content->Balance->OpenHintCosts) : "");
        return;
    }
    // The caption spans the price's and the coin's room, centred, and shrinks to fit it.
    const float coinRight = coin ? coin->AnchoredPosition().x : _hintCostPosition.x;
    // Both x positions are treated as right edges. With the price at x 40, 60 wide, and the coin
    // at x 70, the left edge is -20 and the caption gets a width of 90.
    const float left = _hintCostPosition.x - _hintCostSize.x;
    const float width = coinRight - left;
    cost.SetSizeDelta({width, _hintCostSize.y});
    cost.SetAnchoredPosition({coinRight, _hintCostPosition.y});
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetText(UIServices::Localize("free_label"));
    // Glyph widths do not scale exactly with the size: a few steps down settle it.
    for (int i = 0; i < 4; ++i) {
        // A caption 120 wide at font size 40 in a room of 90 goes to 40 * 90 / 120 * 0.98 = 29.4.
        // The loop stops as soon as the text fits, after four passes at the latest, and a width of
        // 0 leaves before the division.
        const float wide = label.PreferredWidth();
        if (wide <= width || wide <= 0) break;
        label.SetFontSize(label.FontSize() * width / wide * 0.98f);
    }
}

void UIGameScreen::Refresh() {
    GameData* match = Match();
    if (_parts.pictureResKey && match && match->UICurrentPicture)
        _parts.pictureResKey->SetText(match->UICurrentPicture->ID() +
                                      (match->CurrentLevel && match->CurrentLevel->IsRare ? " rare" : ""));
    const ::Content* content = ContentRoot();
    const auto quest = content && content->Profile ? content->Profile->Quest : nullptr;
    if (!quest || !quest->Goals) return;
    // The row index advances only for goals that exist, matching how Initialize created the rows.
    // Goals beyond the last row are passed over.
    std::size_t i = 0;
    for (const auto& goal : *quest->Goals) {
        if (!goal || i >= _instantiatedRewards.size()) continue;
        // The localized description is itself a pattern that receives the goal's maximum. Progress
        // is capped for display, so 12 of 10 reads "10/10".
        _instantiatedRewards[i++]->SetText(UIServices::Format(
            "{0}   {1}/{2}",
            {UIServices::Format(UIServices::Localize(goal->Description), {std::to_string(goal->MaxProgress)}),
             std::to_string(std::min(goal->CurrentProgress, goal->MaxProgress)),
             std::to_string(goal->MaxProgress)}));
    }
}

void UIGameScreen::UpdateTimer() {
    if (!HasTimer() || !_parts.matchTimer) return;
    GameData* match = Match();
    if (!match || match->Users.empty() || !match->Users.front().Session) return;
    const AbstractGameUser& player = *match->Users.front().Session;
    // While the session is paused the label is left alone. The medal conversion in
    // ReceivePictureFinished relies on this, as it writes its own falling time into the same
    // label.
    if (player.IsPaused()) return;
    const std::string text = UIWaitPopup::FormatTime(player.PictureTimer);
    // This runs every frame, but the label and the clock pulse change only when the formatted text
    // does.
    if (text == _shownTimer) return;
    // The first text appears without a pulse, since nothing was shown before it.
    if (!_shownTimer.empty() && _parts.clockIcon) {
        engine::Node& clock = *_parts.clockIcon;
        engine::TweenManager& tweens = UIServices::Tweens();
        engine::TweenScale(tweens, clock, 1.05f, 0.2).OnComplete([&tweens, &clock] {
            engine::TweenScale(tweens, clock, 1.0f, 0.2);
        });
    }
    _shownTimer = text;
    _parts.matchTimer->SetText(text);
}

void UIGameScreen::SetPictureIndexInHeader(int index, int maxPictureAmount) {
    // An index past the end is logged and the header keeps its previous state.
    if (index >= static_cast<int>(_parts.pictureIndeciesWithTimer.size())) {
        Entry::Log(LogErrorType::NotCriticalError,
                   UIServices::Format(NO_PICTURE_INDEX_MESSAGE, {std::to_string(index)}));
        return;
    }
    const bool timer = HasTimer();
    const auto& texts = timer ? _parts.pictureIndeciesWithTimer : _parts.pictureIndeciesWithoutTimer;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::Text* text = texts[i];
        if (!text) continue;
        // Texts beyond the number of pictures are hidden. With 3 pictures and index 1, the first
        // three texts are visible and the second is enlarged and coloured as current.
        text->GetNode().SetActive(static_cast<int>(i) < maxPictureAmount);
        const bool current = static_cast<int>(i) == index;
        text->SetColor(timer ? (current ? TIMER_CURRENT : TIMER_OTHER)
                             : (current ? PLAIN_CURRENT : PLAIN_OTHER));
        text->GetNode().SetLocalScale(current ? 1.25f : 1.0f);
    }
}

IPictureHolder* UIGameScreen::GetPictureHolder(const PictureData& picture,
                                               IPictureHolder::DifferenceFoundHandler onDifferenceFound,
                                               IPictureHolder::MissclickHandler onMissclick) {
    if (!_parts.pictureHolder || !_parts.pictureTransform) return nullptr;
    UIPictureHolder& holder = _parts.pictureHolder(*_parts.pictureTransform);
    // These hooks are set before Initialize so that the holder can already use them there. Each
    // looks up the match or tutorial when called, so the answer follows the current state.
    holder.ScoreForDifference = [this](int order, int diffID, DifferenceType type) {
        GameData* match = Match();
        return match ? match->GetScoreForDifference(order, diffID, type) : 0;
    };
    holder.IsFirstMatch = [] { return IsFirstMatch(); };
    holder.IsIntroShown = [] { return IsFirstMatchIntroShown(); };
    holder.OnFirstMatchHintsEnded = [] { EndFirstMatchHintStage(); };
    holder.Initialize(picture, std::move(onDifferenceFound), std::move(onMissclick));
    if (_parts.landscape) {
        _parts.landscape->PlaceHolder(holder.GetNode(), holder.Order());
    } else {
        // Pictures are stacked downwards by their 1-based order: with a height of 800, orders 1, 2
        // and 3 sit at 0, -800 and -1600. ReceivePictureFinished moves the container up by the
        // same step.
        const float h = holder.GetNode().Size().y;
        holder.GetNode().SetLocalPosition(engine::Vec3{0, -h * static_cast<float>(holder.Order() - 1), 0});
    }
    _holders.push_back(&holder);
    return &holder;
}

IScoreElement* UIGameScreen::GetPlayerView(bool isFake) {
    if (!_parts.rankManager) return nullptr;
    engine::Node& parent = _parts.rankManager->GetNode();
    UIScoreElement* view = nullptr;
    // The kind of user picks the template. If that template is missing the result is null, with no
    // fallback to the other kind.
    if (isFake && _parts.botScoreElementTemplate)
        view = &_parts.botScoreElementTemplate(parent);
    else if (!isFake && _parts.userScoreElementTemplate)
        view = &_parts.userScoreElementTemplate(parent);
    if (!view) return nullptr;
    const bool leagues = LeagueEnabled();
    view->OFFSET_BETWEEN_PLACES = leagues ? UIScoreElement::LEAGUE_OFFSET : UIScoreElement::NON_LEAGUE_OFFSET;
    // The position uses the number of views registered so far, so it must be set before this view
    // is registered: with two views present, the new one goes at twice the offset.
    view->GetNode().SetAnchoredPosition(
        {0, view->OFFSET_BETWEEN_PLACES * static_cast<float>(_parts.rankManager->Views().size())});
    _parts.rankManager->RegisgerUserView(*view, leagues);
    _views.push_back(view);
    return view;
}

ICurrentPictureProgress* UIGameScreen::GetCurrentPictureProgress() {
    return _parts.currentPictureProgress;
}

void UIGameScreen::ReceiveDifferenceFounded(int userID, int stageID, int diffID) {
    // User 0 is the local player, whose finds also move the star bar. Other ids index Users, and
    // an id out of range gets no panel, while the picture progress and rankings are still updated.
    GameData* match = Match();
    if (!match) return;
    IScoreElement* panel = nullptr;
    if (userID == 0) {
        panel = match->Users.empty() ? nullptr : match->Users.front().View;
        if (_parts.stars) _parts.stars->UpdateProgress(match->RoundProgress(), STARS_TIME, 0);
    } else if (userID > 0 && userID < static_cast<int>(match->Users.size())) {
        panel = match->Users[userID].View;
    }
    if (_parts.currentPictureProgress)
        _parts.currentPictureProgress->ReceiveDifferenceFounded(userID, 0, diffID);
    if (panel) panel->ReceiveDifferenceFounded(userID, stageID, diffID);
    if (_parts.rankManager) _parts.rankManager->UpdateRankings();
    Refresh();
}

void UIGameScreen::RaiseCompletePictureAnimationCompleted() {
    OnCompletePictureAnimationCompleted.Invoke();
}

void UIGameScreen::ReceivePictureFinished(int userID, int score, float timerValueLeft, bool isLastPicture) {
    if (userID != 0) return;
    GameData* match = Match();
    if (!match || match->Users.empty()) return;
    // Pausing stops the session and keeps UpdateTimer off the timer label until onComplete
    // continues it.
    if (auto& session = match->Users.front().Session) session->Pause();
    auto* holder = dynamic_cast<UIPictureHolder*>(match->UICurrentPicture);
    // Order and height are read now because the callbacks below run later, when another picture
    // may be current.
    const int order = holder ? holder->Order() : 0;
    const float h = holder ? holder->GetNode().Size().y : 0;
    const bool timer = HasTimer();
    // Runs in the middle of the completion animation and returns whether another picture follows.
    // The time bonus is handled only when the match has a timer.
    auto onMiddle = [this, timer, score, timerValueLeft, order, isLastPicture] {
        UIServices::PlaySound("pic_done");
        if (timer) {
            GameData* m = Match();
            const int multiplier = m ? m->ScoreMultiplier() : 1;
            // The medal conversion: the timer runs down as the bonus is counted up, the medal flies
            // to the player's counter, and the bonus is credited to the picture when it arrives.
            std::weak_ptr<GameData> matchRef;
            // The credit may arrive after the match is gone. A weak reference lets it be dropped
            // then, without keeping the match alive.
            if (::DynamicData* live = Entry::DynamicData()) matchRef = live->GameData;
            auto credit = [matchRef, score, order] {
                auto m2 = matchRef.lock();
                if (m2 && !m2->Users.empty()) m2->Users.front().AddScore(order, score);
            };
            // Turns bonus points back into seconds: with 30 s left and a multiplier of 2, a count
            // of 20 shows 20 s and a count of 60 shows 0. The weak reference to _alive is tested
            // before any member is used, since the effect can outlast the screen.
            auto onTick = [this, alive = std::weak_ptr<bool>(_alive), timerValueLeft, multiplier](float c) {
                if (!alive.expired() && _parts.matchTimer)
                    _parts.matchTimer->SetText(UIWaitPopup::FormatTime(
                        std::max(0.0f, timerValueLeft - c / static_cast<float>(multiplier))));
            };
            VisualEffect* effect = nullptr;
            if (IVFXManger* vfx = Entry::VFX(); vfx && _parts.pictureCounterWithTimer)
                effect = vfx->SpawnFX("medal_conversion_effect",
                                      _parts.pictureCounterWithTimer->Position() +
                                          engine::Vec3{0, -CONVERSION_DROP * WORLD_UNIT, 0},
                                      engine::Color::White());
            if (effect) {
                // The completion callback keeps the uid, not the pointer, and removes the effect
                // as its last step, after the credit and the counter shake.
                const int uid = effect->Uid;
                effect->GetNode().AddComponent<UIMedalConversionEffect>().Play(
                    score, 3, onTick, UIPictureHolder::MedalCounterPosition, [uid, credit] {
                        credit();
                        UIPictureHolder::ShakeMedalCounter();
                        if (IVFXManger* v = Entry::VFX()) v->RemoveEffectByUid(uid);
                    });
            } else {
                // Nothing to animate it with: the bonus is credited at once.
                onTick(static_cast<float>(score));
                credit();
            }
        }
        return !isLastPicture;
    };
    auto onComplete = [this] {
        // The session continues before the event is raised. The event comes last because its
        // handlers may close the screen.
        GameData* m = Match();
        if (m && !m->Users.empty() && m->Users.front().Session) m->Users.front().Session->Continue();
        RaiseCompletePictureAnimationCompleted();
    };
    // Without an animation both callbacks run on the spot, in the same order. The comma expression
    // drops onMiddle's result, so onComplete follows in either case.
    if (_parts.completePictureAnimation) {
        const ITutorialManager* tutorial = Entry::Tutorial();
        _parts.completePictureAnimation->SetLifted(tutorial && tutorial->IsTutorialActive());
        _parts.completePictureAnimation->Show(onComplete, onMiddle, timer ? TIMER_MIDDLE_DELAY : 0);
    } else if (onMiddle(), true)
        onComplete();
    if (isLastPicture || !_parts.pictureTransform) return;
    // Input stays locked during the delay and the slide. Both slide variants below must unlock at
    // their end, or the interface would remain blocked.
    LockInterface(true);
    engine::Node& container = *_parts.pictureTransform;
    // The landscape layout is told the next order, while the portrait container moves to height
    // times the finished order. After picture 1 with a height of 800 it goes to 800, which brings
    // the picture at -800 into view.
    if (_parts.landscape)
        _parts.landscape->SlideTo(order + 1, SLIDE_DELAY, SLIDE_TIME, [] { LockInterface(false); });
    else
        engine::TweenAnchoredY(UIServices::Tweens(), container, h * static_cast<float>(order), SLIDE_TIME)
            .SetDelay(SLIDE_DELAY)
            .OnComplete([] { LockInterface(false); });
    SetPictureIndexInHeader(_currentPictureIndex, PicturesCount());
    _currentPictureIndex += 1;
    if (_currentPictureIndex > 1 && _parts.hintButton) _parts.hintButton->GetNode().SetActive(true);
}

void UIGameScreen::ReceiveRoundFinished(int userID, std::function<void()> onFinished) {
    // Other users have no completion animation on this screen, so their handler runs at once. The
    // local player's waits for the end of the animation.
    if (userID != 0) {
        if (onFinished) onFinished();
        return;
    }
    // Once: the handler drops its own subscription first (its captures live until it returns), so
    // whatever onFinished does to the screen, nothing of the screen is touched afterwards.
    auto self = _roundFinished.emplace(_roundFinished.end());
    *self = OnCompletePictureAnimationCompleted.Subscribe([this, self, onFinished = std::move(onFinished)] {
        // The iterator was captured when the slot was made, so _roundFinished must be a container
        // whose iterators survive other insertions and removals.
        _roundFinished.erase(self);
        if (onFinished) onFinished();
    });
}

void UIGameScreen::EnableMissPenalty(float duration) {
    GameData* match = Match();
    // The tutorial's first match only ever warns: its steps stand over the screen, so a penalty
    // popup there could be neither paid nor closed, and a new player is not fined while taught.
    if (match && IsFirstMatch() && match->MissclickWarningsLeft < 1) match->MissclickWarningsLeft = 1;
    // Warnings come before penalties: while some are left, the miss only locks the screen for the
    // duration in whole seconds, so 2.9 becomes 2. Without a match the count is 0 and the penalty
    // popup follows.
    const int warnings = match ? match->MissclickWarningsLeft : 0;
    if (warnings > 0) {
        UIServices::PlaySound("warning");
        if (_parts.lock) _parts.lock->Lock(static_cast<int>(duration), warnings);
        return;
    }
    UIServices::PlaySound("fine_window");
    // The callback sits one place later than in AskToQuit, so the two popups end the match on
    // different answers.
    if (IUIPopupManager* popups = Entry::Popups())
        popups->ShowPopup(UIpopupType::PENALTY_POPUP, {}, 1, {},
                          [](UIBasePopup*) { CompleteWithNoWinner(); });
}

void UIGameScreen::AskToQuit() {
    // The tutorial's first match cannot be quit, so the request is ignored there.
    if (IsFirstMatch()) return;
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) return;
    InformPopupData data;
    data.panelType = InformPanel::Choice;
    data.titleKey = "quit_label";
    data.messageKey = "quit_description";
    popups->ShowPopup(UIpopupType::INFORM, data, 1, [](UIBasePopup*) { CompleteWithNoWinner(); });
}

void UIGameScreen::ShowPreviousWindow() {
    // Going back does not close the screen by itself; it asks the same question as the settings
    // buttons.
    AskToQuit();
}
