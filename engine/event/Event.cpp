/*
 * Rethrows a captured exception within its own try block, because only a catch clause can tell its
 * type, and logs the outcome.
 */
#include "engine/event/Event.h"

#include <string>

#include "engine/log/PlatformLog.h"

namespace engine::detail {

void ReportFailedEventHandler(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        PlatformLog::Error(std::string("Event handler failed: ") + e.what());
    } catch (...) {
        PlatformLog::Error("Event handler failed with an unknown exception");
    }
}

}  // namespace engine::detail
