/*
 * Drives the base class's download routines for two sets of bundles: the main ones needed at start
 * and the picture bundles of one level. Initialize copies the settings, runs PrepareManager and,
 * when that routine ends, goes on through LoadInitialBundles and LoadBundles to the resource
 * manager's Init. LoadBundles repeats until no main bundle is missing, while a level's preload is
 * a separate routine that ends in a callback. Level bundles are found through resource records, so
 * preloading and unloading both depend on the resource manager in Entry.
 */
#include "bundles/AssetBundleManagerDovetide.h"

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "core/MainConfig.h"
#include "core/MainLogger.h"
#include "core/UIpopupType.h"
#include "data/BaseResourceData.h"
#include "data/Content.h"
#include "data/Extensions.h"
#include "data/ILocalizationManager.h"
#include "data/IResourceManager.h"
#include "data/LevelData.h"
#include "data/ProfileData.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"

AssetBundleManagerDovetide::AssetBundleManagerDovetide(engine::Scheduler& scheduler,
                                                       engine::BundleLoader& loader)
    : AssetBundleManagerBase(scheduler, loader) {}

// BundleAddress joins these three fields, so they must be set before a download starts: version
// "1.2" and bundle "cats" give the URL followed by "android-1.2/cats". Without a configuration the
// URL keeps its earlier value.
void AssetBundleManagerDovetide::ApplySettings() {
    _currentPlatform = PLATFORM_NAME;
    const engine::DeviceInfo* device = Entry::Device();
    _applicationVersion = device && !device->ApplicationVersion().empty() ? device->ApplicationVersion()
                                                                          : std::string(DOVETIDE_VERSION);
    if (const MainConfig* config = Entry::Config()) _bundleURL = config->AndroidProductionBundleURL;
}

void AssetBundleManagerDovetide::Initialize(std::string countryCode) {
    (void)countryCode;
    ApplySettings();
    // A second preparation would end in a second load of the main bundles and another Init of the
    // resource manager.
    if (_prepare.IsRunning()) return;
    _prepare = Run(
        PrepareManager(),
        [this] {
            LoadInitialBundles([] {
                if (IResourceManager* resources = Entry::Resources()) resources->Init();
            });
        },
        "PrepareManager");
}

void AssetBundleManagerDovetide::LoadInitialBundles(Action onLoaded) {
    if (Initialized()) {
        Run(LoadBundles(), std::move(onLoaded), "LoadBundles");
        return;
    }
    // Initialized is already true when the handler runs, so the repeated call takes the branch
    // above and does not subscribe again.
    SubscribeOnManagerReady([this, onLoaded] { LoadInitialBundles(onLoaded); });
}

engine::Routine AssetBundleManagerDovetide::LoadBundles() {
    // Copied into the routine's frame, so the list stays the same across suspensions and retries.
    const std::vector<std::string> bundles = MainBundles();
    for (;;) {
        co_await LoadBundlesOrdered(bundles, {});
        // The round limit is what lets control reach the popup below; without it the reload would
        // go on for as long as a bundle is missing.
        co_await TryReloadBundles(bundles, MAIN_RELOAD_ROUNDS);
        const std::vector<std::string> missing = MissingMainBundles();
        if (missing.empty()) break;
        // The start-up cannot go on without them: the player is told, and the popup's buttons
        // try again.
        auto closed = std::make_shared<bool>(false);
        // The flag is shared because the popup's callbacks may outlive this routine. If no popup
        // can be shown it is already true on return, and the next pass starts without an answer.
        TellNotLoaded(missing, closed);
        // The condition holds a plain pointer: the frame keeps the flag alive.
        const bool* answered = closed.get();
        co_await engine::Wait::Until([answered] { return *answered; });
    }
    engine::PlatformLog::Info("all main bundles were loaded");
}

std::vector<std::string> AssetBundleManagerDovetide::MissingMainBundles() {
    std::vector<std::string> missing;
    for (const std::string& name : MainBundles())
        if (!IsBundleLoaded(name)) missing.push_back(name);
    return missing;
}

// Each way out must either set `closed` or leave that to the popup's callbacks, otherwise
// LoadBundles would wait forever.
void AssetBundleManagerDovetide::TellNotLoaded(const std::vector<std::string>& missing,
                                               std::shared_ptr<bool> closed) {
    std::string ids;
    // The comma goes before each name but the first: "a" and "b" give "a,b".
    for (const auto& name : missing) ids += (ids.empty() ? "" : ",") + name;
    const ::Content* content = Entry::Content();
    const std::int32_t userId = content && content->Profile ? content->Profile->UserId : 0;
    ILocalizationManager* locale = Entry::Locale();
    const std::string format = locale ? locale->Get("not_loaded_content_label") : "not_loaded_content_label";
    std::string message = MainLogger::Format(format, {ids, std::to_string(userId)});
    // The texts write a line break as the two characters backslash and n.
    for (std::size_t at; (at = message.find("\\n")) != std::string::npos;) message.replace(at, 2, "\n");
    // Logged before the popup manager is looked up, so the names are recorded even when nothing
    // can be shown.
    Entry::Log(LogErrorType::CriticalError, "The main bundles could not be loaded: " + ids);
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) {
        *closed = true;
        return;
    }
    InformPopupData data{InformPanel::Warning, "", ""};
    data.messageText = message;
    // Both callbacks are the same, so either answer leads to another attempt.
    auto close = [closed](UIBasePopup*) { *closed = true; };
    if (!popups->ShowPopup(UIpopupType::INFORM, data, 1, close, close, 0,
                           IUIPopupManager::ABOVE_LOADSCREEN_ORDER))
        *closed = true;
}

// The names are collected before the routine starts, so it does not need to hold the level.
// Pictures whose records name "a", nothing and "a" give the list "a", "a": repeats are kept. A
// null level still starts the routine, with an empty list.
void AssetBundleManagerDovetide::PreloadLevel(std::shared_ptr<LevelData> level,
                                              BundlesCallback onAllBundlesPreloaded,
                                              BundleCallback onBudnlePreloaded) {
    std::vector<std::string> bundles;
    if (level) {
        IResourceManager* resources = Entry::Resources();
        Extensions::ForEachPicture(*level, [&](PictureData& picture) {
            auto record = resources ? resources->GetRecord(picture.ResourceID, false) : nullptr;
            if (!record) {
                Entry::Log(LogErrorType::CriticalError, "Can't preload bundle from base resource " +
                                                            picture.ResourceID + ". Base resource with " +
                                                            picture.ResourceID + " id doesn't exist");
                // Leaves only the lambda: this picture adds no name, and those already collected
                // stay.
                return;
            }
            if (!record->Bundle.empty()) bundles.push_back(record->Bundle);
        });
    }
    Run(Preload(std::move(bundles), std::move(onAllBundlesPreloaded), std::move(onBudnlePreloaded)), {},
        "PreloadLevel");
}

engine::Routine AssetBundleManagerDovetide::Preload(std::vector<std::string> bundles,
                                                    BundlesCallback onAllBundlesPreloaded,
                                                    BundleCallback onBudnlePreloaded) {
    co_await LoadBundlesOrdered(bundles, onBudnlePreloaded);
    // No round limit here, unlike the main bundles, so the final callback waits until the reload
    // has nothing left to fetch.
    co_await TryReloadBundles(bundles);
    if (onAllBundlesPreloaded) onAllBundlesPreloaded(bundles);
}

// Finds the names through the same records as PreloadLevel, but works at once instead of in a
// routine. Assets taken from these bundles go with them, so the level's pictures must no longer be
// in use.
void AssetBundleManagerDovetide::UnloadLevel(const LevelData& level) {
    IResourceManager* resources = Entry::Resources();
    Extensions::ForEachPicture(level, [&](PictureData& picture) {
        auto record = resources ? resources->GetRecord(picture.ResourceID, false) : nullptr;
        if (!record) {
            Entry::Log(LogErrorType::CriticalError, "Can't unload bundle from base resource " +
                                                        picture.ResourceID + ". Base resource with " +
                                                        picture.ResourceID + " id doesn't exist");
            return;
        }
        if (!record->Bundle.empty()) UnloadBundle(record->Bundle, true);
    });
}
