/*
 * Raises the change event first and the refresh hook second, logging a std::exception thrown by
 * the hook instead of passing it on.
 */
#include "data/DynamicData.h"

#include <exception>
#include <string>

#include "core/Entry.h"

void DynamicData::InvokeDataChanged() {
    OnDataChanged.Invoke();
    if (!_refresh) return;
    try {
        _refresh();
    } catch (const std::exception& e) {
        Entry::Log(LogErrorType::CriticalError,
                   std::string("The refresh after a data change failed: ") + e.what());
    }
}
