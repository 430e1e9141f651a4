#include "core/DataFolderWarning.h"

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"

namespace DataFolderWarning {

void Show() {
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) return;
    popups->ShowPopup(UIpopupType::INFORM, InformPopupData{InformPanel::Warning, TITLE_KEY, MESSAGE_KEY}, 1,
                      {}, {}, 0, IUIPopupManager::ABOVE_LOADSCREEN_ORDER);
}

}  // namespace DataFolderWarning
