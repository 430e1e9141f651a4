/*
 * Answers whether the rate-us prompt opened: the profile's permission and level threshold are
 * tested before the popup manager is asked, and a missing service, profile or level gives false.
 */
#include "profile/RateUs.h"

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "data/Content.h"

bool RateUs::Check() {
    ::Content* content = Entry::Content();
    if (!content || !content->Profile) return false;
    const ProfileData& profile = *content->Profile;
    const auto level = profile.CurrentLevel();
    if (!profile.AllowWhowRateUs || !level || level->Id < profile.GamesToShowRateUs) return false;
    IUIPopupManager* popups = Entry::Popups();
    return popups && popups->ShowPopup(UIpopupType::RATE_US, {}, 1);
}
