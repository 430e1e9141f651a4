#pragma once
// The remote main configuration, "main_config.json": which game server and bundle server to use,
// the bundle download order, the technical-works flag and the logging mask. Downloaded at every
// load, never kept on the device; reached through Entry::Config().
//
// Parsing: keys are matched by their exact names; a missing key keeps the default below
// (ServerType 0, isServerWorksInProgress false, LoggingType 1, empty texts and lists), and so does a
// key whose value is null; a null element of a list is left out. Text that
// is not a JSON object, or a key of the wrong kind, fails the parse with the parser's message.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/AssetBundleDownloadingOrder.h"

class MainConfig {
  public:
    std::int32_t ServerType = 0;  // ServerURL: 0 production, 1 test
    std::string AndroidProductionServerURL;
    std::string AndroidTestServerURL;
    std::string IOsProductionServerURL;
    std::string IOsTestServerURL;
    std::string AndroidProductionBundleURL;  // the bundle server, whatever the server type
    std::string AndroidTestBundleURL;
    std::string IOsProductionBundleURL;
    std::string IOsTestBundleURL;
    AssetBundleDownloadingOrder BundlesDownloadingOrder;
    bool isServerWorksInProgress = false;
    std::int32_t LoggingType = 1;
    bool EnableErrorPopups = false;
    bool EnableAllOutfits = false;

    // The configuration in `text`; null with `error` set when it cannot be read.
    static std::shared_ptr<MainConfig> Parse(std::string_view text, std::string& error);
};

// The configuration holder: the main configuration the boot downloaded, kept for the whole process.
// Null until it is downloaded and again from the start of every load; the boot writes it,
// Entry::Config() reads it.
struct MainConfigHolder {
    static inline std::shared_ptr<MainConfig> Current;
};
