#pragma once
// Our stand-in for the install-attribution service: set up once per process (the boot's first
// load), it owns the callback object that receives the conversion data and records the in-app
// events the game reports. A desktop has no install attribution: the conversion data counts as
// arrived when the service is initialised, so the sign-in does not wait for it.

#include <memory>
#include <string>

#include "platform/AnalyticsEventLog.h"
#include "platform/AppsFlyerTrackerCallbacks.h"

struct AttributionSettings {
    std::string devKey;  // deployment value; never logged
    std::string appId;   // the application's package identifier
};

class AttributionService {
  public:
    // `events` (may be null: events are then dropped) must outlive the service.
    explicit AttributionService(AnalyticsEventLog* events) : _events(events) {}

    // Sets the developer key and the application id, creates the callback object and starts the
    // service (the boot logs "Appsflier init" before calling it). Each call sets it up (a reload after the
    // pictures-not-loaded popup calls it again).
    void Init(const AttributionSettings& settings);
    bool IsInitialized() const { return _callbacks != nullptr; }
    int InitCount() const { return _initCount; }

    bool IsConversionDataReceived() const { return _callbacks && _callbacks->IsConversionDataReceived(); }
    AppsFlyerTrackerCallbacks* Callbacks() const { return _callbacks.get(); }

    // An in-app event ("af_tutorial_completion"); dropped before initialisation.
    void SendEvent(const std::string& eventName, const AnalyticsEventLog::Parameters& values = {});

  private:
    AnalyticsEventLog* _events;
    std::unique_ptr<AppsFlyerTrackerCallbacks> _callbacks;
    AttributionSettings _settings;
    int _initCount = 0;
};
