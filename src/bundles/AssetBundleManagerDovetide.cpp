/*
 * Runs two flows on top of the base routines: the start-up chain and the picture bundles of one
 * level. At start-up the end of PrepareManager starts LoadBundles, whose end calls the resource
 * manager's Init. Both flows load through the same pair of steps, an ordered pass and then a
 * reload pass over the same names. Levels hold no bundle names themselves, so preloading and
 * unloading both go through the resource records to find them.
 */
#include "bundles/AssetBundleManagerDovetide.h"

#include "core/Entry.h"
#include "core/MainConfig.h"
#include "data/BaseResourceData.h"
#include "data/Extensions.h"
#include "data/IResourceManager.h"
#include "data/LevelData.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"

AssetBundleManagerDovetide::AssetBundleManagerDovetide(engine::Scheduler& scheduler,
                                                       engine::BundleLoader& loader)
    : AssetBundleManagerBase(scheduler, loader) {}

// Sets the parts of every bundle address, so it has to run before PrepareManager. With version
// 1.2, bundle "cats" is fetched from _bundleURL + "android-1.2/cats". Without a configuration the
// previous URL stays.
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
    // The handle covers the preparation only, not the bundle loading that follows it.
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
    // Handlers run with Initialized() already true, so this second call takes the branch above and
    // doesn't queue itself again.
    SubscribeOnManagerReady([this, onLoaded] { LoadInitialBundles(onLoaded); });
}

engine::Routine AssetBundleManagerDovetide::LoadBundles() {
    // A copy held by the routine, so both passes work on the same list across their waits.
    const std::vector<std::string> bundles = MainBundles();
    co_await LoadBundlesOrdered(bundles, {});
    co_await TryReloadBundles(bundles);
    engine::PlatformLog::Info("all main bundles were loaded");
}

void AssetBundleManagerDovetide::PreloadLevel(std::shared_ptr<LevelData> level,
                                              BundlesCallback onAllBundlesPreloaded,
                                              BundleCallback onBudnlePreloaded) {
    std::vector<std::string> bundles;
    if (level) {
        IResourceManager* resources = Entry::Resources();
        // The return inside the lambda skips one picture only; the remaining ones are still
        // collected. A missing resource manager counts as a missing record for each picture.
        Extensions::ForEachPicture(*level, [&](PictureData& picture) {
            auto record = resources ? resources->GetRecord(picture.ResourceID, false) : nullptr;
            if (!record) {
                Entry::Log(LogErrorType::CriticalError, "Can't preload bundle from base resource " +
                                                            picture.ResourceID + ". Base resource with " +
                                                            picture.ResourceID + " id doesn't exist");
                return;
            }
            if (!record->Bundle.empty()) bundles.push_back(record->Bundle);
        });
    }
    // Runs for an empty list too, as with a null level.
    Run(Preload(std::move(bundles), std::move(onAllBundlesPreloaded), std::move(onBudnlePreloaded)), {},
        "PreloadLevel");
}

// The parameters are taken by value because the routine goes on after PreloadLevel has returned.
engine::Routine AssetBundleManagerDovetide::Preload(std::vector<std::string> bundles,
                                                    BundlesCallback onAllBundlesPreloaded,
                                                    BundleCallback onBudnlePreloaded) {
    co_await LoadBundlesOrdered(bundles, onBudnlePreloaded);
    co_await TryReloadBundles(bundles);
    if (onAllBundlesPreloaded) onAllBundlesPreloaded(bundles);
}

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
        // Pictures whose record names no bundle have nothing to unload.
        if (!record->Bundle.empty()) UnloadBundle(record->Bundle, true);
    });
}
