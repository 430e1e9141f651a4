/*
 * Shows the warning popup at once if the game is loaded; otherwise a routine on the shared host
 * waits for the loaded flag and then shows it.
 */
#include "core/DataFolderWarning.h"

#include "core/AsyncUtil.h"
#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"

namespace DataFolderWarning {
namespace {

bool s_pending = false;

void ShowNow() {
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) return;
    popups->ShowPopup(UIpopupType::INFORM, InformPopupData{InformPanel::Warning, TITLE_KEY, MESSAGE_KEY}, 1,
                      {}, {}, 0, IUIPopupManager::ABOVE_LOADSCREEN_ORDER);
}

engine::Routine ShowOnceLoaded() {
    // Cleared however the wait ends (a root that goes away kills it).
    struct Pending {
        Pending() { s_pending = true; }
        ~Pending() { s_pending = false; }
    } pending;
    co_await engine::Wait::Until([] { return Entry::IsGameLoaded(); });
    ShowNow();
}

}  // namespace

void Show() {
    if (Entry::IsGameLoaded()) {
        ShowNow();
        return;
    }
    // AsyncUtil::Execute is invalid without a root, so this test must come first; a waiting
    // routine already covers the new report.
    if (s_pending || !Entry::Instance()) return;
    AsyncUtil::Execute(ShowOnceLoaded());
}

}  // namespace DataFolderWarning
