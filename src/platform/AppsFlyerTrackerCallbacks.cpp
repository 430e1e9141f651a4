/*
 * Stores the conversion data and marks it received; a failure is only logged and leaves the flag
 * as it was.
 */
#include "platform/AppsFlyerTrackerCallbacks.h"

#include "core/Entry.h"

void AppsFlyerTrackerCallbacks::OnConversionDataSuccess(std::string conversionData) {
    _conversionData = std::move(conversionData);
    _conversionDataReceived = true;
}

void AppsFlyerTrackerCallbacks::OnConversionDataFail(const std::string& error) {
    Entry::Log(LogErrorType::Warning, "Conversion data failed: " + error);
}
