#pragma once
// The attribution service's callback object: it receives the install's conversion data. The client
// only needs to know whether the data has arrived.

#include <string>

class AppsFlyerTrackerCallbacks {
  public:
    static constexpr const char* NAME = "AppsFlyerTrackerCallbacks";

    void OnConversionDataSuccess(std::string conversionData);
    void OnConversionDataFail(const std::string& error);

    bool IsConversionDataReceived() const { return _conversionDataReceived; }
    const std::string& ConversionData() const { return _conversionData; }

  private:
    bool _conversionDataReceived = false;
    std::string _conversionData;
};
