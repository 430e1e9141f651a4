#pragma once
// The popup that closes every match (popup type GAME_RESULT; data: a UIGameResultPopupData, none
// is logged and shows an empty loss, another type throws): the win or the lose scene, then the
// medals per picture (or the league message), the stars of a won match, the league bonus or,
// after a loss, the rewarded-video offer, and the ways on.
//
// Order: Init hides the continue and close buttons, the offer, the stars-and-scores block and the
// league bonus, and starts the scene. When the scene reports, the score list runs and the star bar
// pops in (a win fills it to the match's progress over STARS_TIME, each star lit STARS_OFFSET
// early; a loss shows it empty). When the list is done: the continue button grows in ("retry_label"
// after a loss); the close button follows CLOSE_DELAY seconds of real time later, or at once while
// the first match's tutorial is not done. The profile icon fades in (after a win or a loss); a win
// then shows, with a league, the league bonus; a loss pops in the rewarded-video offer (hidden, with a log
// line, without an advertising service); taking it calls OnAdsBonusClicked, keeps the offer only while the
// profile has rewarded videos left and asks for a video for coins.
//
// Continue confirms once every tutorial is done, after a win or a loss ("Play again": the next
// match is asked for at once; after a loss it meets the wait between matches first); while a
// tutorial is not done it cancels (back to the main screen), like close does. When the player left
// differences of the current picture unfound (and the "show_missed_state" setting is not off),
// a "Show differences" button opens the missed-differences view over the popup.

#include <functional>

#include "engine/routine/Scheduler.h"
#include "match/UIGameResultPopupData.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class SimpleButton;
class UIGameplayStars;
class UILosePanel;
class UIResultScoreView;
class UIWinPanel;

class UIGameResultPopup : public UIBasePopup {
  public:
    static constexpr double CLOSE_DELAY = 3;
    static constexpr double STARS_TIME = 1.5;
    static constexpr float STARS_OFFSET = 0.2f;
    static constexpr double ICON_FADE = 0.35;
    static constexpr const char* NOT_RESULT_DATA_MESSAGE = "The result popup needs a UIGameResultPopupData";
    static constexpr const char* NO_ADS_MESSAGE =
        "The rewarded-video offer stays hidden: no advertising service is registered";

    struct Parts {
        SimpleButton* continueButton = nullptr;
        SimpleButton* closeButton = nullptr;
        SimpleButton* adsBonusButton = nullptr;
        SimpleButton* showDifferencesButton = nullptr;
        engine::Text* resultLabel = nullptr;
        UIWinPanel* winTransofrm = nullptr;
        UILosePanel* loseTransofrm = nullptr;
        engine::Node* layoutTransform = nullptr;
        UIGameplayStars* stars = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* bonusValueLabel = nullptr;
        UIResultScoreView* resultScoreView = nullptr;
        engine::Node* adsOffer = nullptr;
        engine::Node* leagueScore = nullptr;
        engine::Node* leagueLabel = nullptr;
    };
    ~UIGameResultPopup() override;
    void Setup(Parts parts) { _parts = parts; }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    // Opens the view of what the player missed; set by whoever shows the popup.
    std::function<void()> OnShowDifferences;

    const Parts& Layout() const { return _parts; }
    const UIGameResultPopupData& ResultData() const { return _result; }
    // The scores have been listed and the continue button is shown.
    bool IsFinished() const { return _finished; }
    // A new profile (a video paid for) may leave no video for today: the offer goes.
    void Refresh() override;

  private:
    void OnPanelComplete();
    void OnScoresShown();
    void ShowConfirmButton();
    void ShowAdsOffer();
    void PlayLeagueBonus();

    Parts _parts;
    UIGameResultPopupData _result;
    bool _finished = false;
    bool _offerShown = false;
};
