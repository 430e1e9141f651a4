#include "platform/AttributionService.h"

void AttributionService::Init(const AttributionSettings& settings) {
    _settings = settings;
    // The callback object survives every scene change: it lives as long as the service.
    if (!_callbacks) _callbacks = std::make_unique<AppsFlyerTrackerCallbacks>();
    ++_initCount;
    if (_events) _events->Record("attribution", "init", {{"app_id", _settings.appId}});
    // No install attribution on a desktop: the (organic) conversion data is there at once.
    _callbacks->OnConversionDataSuccess(R"({"af_status":"Organic"})");
}

void AttributionService::SendEvent(const std::string& eventName,
                                   const AnalyticsEventLog::Parameters& values) {
    if (!IsInitialized() || !_events) return;
    _events->Record("attribution", eventName, values);
}
