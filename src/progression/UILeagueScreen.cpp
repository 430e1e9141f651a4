/*
 * Rebuilds the whole league window from the profile in one pass: old ladder rungs and leaderboard
 * rows are destroyed and new ones drawn from their templates, then the title, countdown and
 * buttons are set. The two lists keep raw pointers to the drawn components so that the next pass
 * can destroy their nodes before drawing again. Afterwards a one-second repeat lowers timerValue
 * and has ShowTimer write it. The parts are optional, so Setup has to come before Initialize for
 * anything to appear.
 */
#include "progression/UILeagueScreen.h"

#include <algorithm>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/routine/NodeRoutines.h"
#include "progression/LeagueInfo.h"
#include "progression/UILeagueLvl.h"
#include "progression/UIPlayerInLeague.h"
#include "progression/UIQuestsPopup.h"
#include "ui/SimpleButton.h"
#include "ui/UIControllers.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

void UILeagueScreen::Initialize(UILeagueScreenController* controller) {
    UIBaseWindow<UILeagueScreenController>::Initialize(controller);
    const ::Content* content = Entry::Content();
    // Leaves before anything is torn down, so rows, texts and a countdown from an earlier set-up
    // stay as they were.
    if (!content || !content->Profile) return;
    const ProfileData& profile = *content->Profile;

    // The ladder.
    for (UILeagueLvl* rung : _levelsList) rung->GetNode().Destroy();
    _levelsList.clear();
    if (content->League && _parts.leagueLvlTemplate && _parts.lvlTransform) {
        // Sorts a copy of the pointers, which leaves the order inside the content untouched;
        // leagues with equal Order keep their content order.
        std::vector<std::shared_ptr<LeagueData>> ladder(content->League->begin(), content->League->end());
        std::stable_sort(ladder.begin(), ladder.end(),
                         [](const auto& a, const auto& b) { return a && b && a->Order < b->Order; });
        for (const auto& league : ladder) {
            UILeagueLvl& rung = _parts.leagueLvlTemplate(*_parts.lvlTransform);
            rung.Init(league);
            _levelsList.push_back(&rung);
        }
    }

    // The leaderboard.
    for (UIPlayerInLeague* row : _playersList) row->GetNode().Destroy();
    _playersList.clear();
    if (_parts.uiPlayerInLeague && _parts.playersTransform) {
        int place = 0;
        for (const LeagueBot& entry : LeagueInfo::Leaderboard(profile, UIServices::Localize("you_label"))) {
            UIPlayerInLeague& row = _parts.uiPlayerInLeague(*_parts.playersTransform);
            // The increment comes first, so the first entry gets place 1, and places follow the
            // order in which the leaderboard returns its entries.
            row.Init(entry, ++place);
            _playersList.push_back(&row);
        }
    }

    // The title and the timer.
    const int current = LeagueInfo::CurrentLeagueId(profile);
    const auto league = LeagueInfo::League(*content, current);
    if (_parts.leagueTitle)
        _parts.leagueTitle->SetText(UIServices::Format(
            UIServices::Localize("league_title"), {league ? std::to_string(league->Order) : std::string{}}));
    timerValue = profile.League && profile.League->Current ? profile.League->Current->SeconsToEnd : 0;
    ShowTimer();
    // Ends the countdown of an earlier set-up before another starts; two running repeats would
    // each take a second off timerValue per tick.
    call.Kill();
    if (engine::Scheduler* scheduler = UIServices::Scheduler())
        call = engine::RoutinesOf(GetNode(), *scheduler).Repeat(1.0, [this] {
            --timerValue;
            ShowTimer();
        });

    if (_parts.closeButton)
        _parts.closeButton->Initialize([] {
            UIServices::PlaySound("tap_click");
            if (UIManager* ui = Entry::UI()) {
                // Hiding has to come first, as the other order would hide the main screen too.
                ui->HideAllWindows();
                ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW);
            }
        });
    if (_parts.tooltipShadow) _parts.tooltipShadow->GetNode().SetActive(false);
    if (_parts.tooltipButton)
        _parts.tooltipButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            if (_parts.tooltipShadow) _parts.tooltipShadow->GetNode().SetActive(true);
        });
    if (_parts.tooltipShadow)
        _parts.tooltipShadow->Initialize([this] {
            UIServices::PlaySound("tap_click");
            _parts.tooltipShadow->GetNode().SetActive(false);
        });
}

void UILeagueScreen::ShowTimer() {
    if (_parts.timer) _parts.timer->SetText(UIQuestsPopup::FormatTimer(timerValue));
}

// Runs onComplete before returning, so a caller must be ready for it to happen inside this call.
void UILeagueScreen::TakeRewardAnimation(int /*rewardAmount*/, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
