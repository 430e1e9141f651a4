/*
 * Downloads the game's asset bundles as listed in a manifest, holds the loaded ones in memory by
 * name and hands out their assets. PrepareManager has to run first: it fetches the platform
 * bundle, reads the manifest in it, evicts cached bundles the new manifest drops or changes, then
 * runs the handlers that were queued meanwhile. A list of bundles then goes through
 * LoadBundlesOrdered to LoadBundleWrapper, which keeps one running LoadBundle routine per name.
 * The progress table links the parts: LoadBundle and CacheBundle write it, LoadProgress averages
 * it, and TryReloadBundles treats an entry below 1 as a bundle still to be fetched.
 */
#include "bundles/AssetBundleManagerBase.h"

#include <algorithm>
#include <unordered_set>

#include "core/DataFolderWarning.h"
#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "core/MainConfig.h"
#include "core/UIpopupType.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"

namespace {

// The names of `list` in order, each once.
std::vector<std::string> Distinct(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    // insert tells whether the name was new, so the first occurrence fixes the position: b, a, b
    // gives b, a.
    for (const auto& name : list)
        if (seen.insert(name).second) out.push_back(name);
    return out;
}

}  // namespace

// Prepares the tables only. No host is created here, and Run starts nothing while there is none.
AssetBundleManagerBase::AssetBundleManagerBase() {
    _bundles_dictionary.reserve(TABLE_CAPACITY);
    _progress_dictionary.reserve(TABLE_CAPACITY);
    _loadRoutines.reserve(TABLE_CAPACITY);
}

AssetBundleManagerBase::AssetBundleManagerBase(engine::Scheduler& scheduler, engine::BundleLoader& loader)
    : AssetBundleManagerBase() {
    _loader = &loader;
    _host = std::make_unique<engine::RoutineHost>(scheduler);
}

AssetBundleManagerBase::~AssetBundleManagerBase() {
    // The host goes first, so that its routines have ended before OnApplicationQuit unloads the
    // bundles and empties the tables they work on.
    _host.reset();
    OnApplicationQuit();
}

engine::RoutineHandle AssetBundleManagerBase::Run(engine::Routine routine, Action onComplete,
                                                  std::string name) {
    // Without a host the routine is dropped unstarted, onComplete is not called and the caller
    // gets an empty handle.
    if (!_host) return {};
    return _host->Start(std::move(routine), std::move(onComplete), std::move(name));
}

void AssetBundleManagerBase::SubscribeOnManagerReady(Action handler) {
    // Only queues the handler. BecomeReady runs the queue once, so a caller looks at the manifest
    // first and subscribes only while it is absent, as LoadBundlesOrdered does.
    if (handler) OnManagerReady.push_back(std::move(handler));
}

std::string AssetBundleManagerBase::BundleAddress(const std::string& name) const {
    // For platform P, version 1.2 and bundle ui this gives the base address followed by P-1.2/ui.
    // Nothing is put between the base and the platform, so the base has to bring its own slash.
    return _bundleURL + _currentPlatform + "-" + _applicationVersion + "/" + name;
}

// --- queries -------------------------------------------------------------------------------------

float AssetBundleManagerBase::GetLoadingProgressForBundle(const std::string& name) const {
    auto it = _progress_dictionary.find(name);
    return it == _progress_dictionary.end() ? 0.0f : it->second;
}

// Averages by number of bundles, not by size: four main bundles at 1, 1, 0.5 and 0 give 0.625. An
// empty list counts as finished, which also avoids a division by zero; that is the answer while
// there is no configuration too.
float AssetBundleManagerBase::LoadProgress() {
    const auto& bundles = MainBundles();
    if (bundles.empty()) return 1.0f;
    float sum = 0;
    for (const auto& name : bundles) sum += GetLoadingProgressForBundle(name);
    return sum / static_cast<float>(bundles.size());
}

const std::vector<std::string>& AssetBundleManagerBase::MainBundles() {
    static const std::vector<std::string> none;
    // The list is built from the first configuration found and then reused. A missing
    // configuration is not remembered, so the next call looks again.
    if (_mainBundlesToLaod) return *_mainBundlesToLaod;
    const MainConfig* config = Entry::Config();
    if (!config) return none;
    std::vector<std::string> names;
    for (const BundleGroup& group : config->BundlesDownloadingOrder.BundlesForDownloadMain)
        if (group.EnabledInBuild) names.insert(names.end(), group.Bundles.begin(), group.Bundles.end());
    // A bundle named in two groups would otherwise weigh twice in LoadProgress.
    _mainBundlesToLaod = Distinct(names);
    return *_mainBundlesToLaod;
}

// Looks only among the bundles already held and starts no download. A missing bundle yields null
// and two log entries, one for the bundle and one for the asset.
engine::AssetPtr AssetBundleManagerBase::GetAsset(const std::string& bundleName, const std::string& assetName,
                                                  engine::AssetKind kind) {
    engine::AssetPtr asset;
    auto it = _bundles_dictionary.find(bundleName);
    if (it != _bundles_dictionary.end()) {
        asset = it->second->LoadAsset(assetName, kind);
    } else {
        Entry::Log(LogErrorType::CriticalError, "Bundle " + bundleName + " wasn't loaded!");
    }
    if (!asset)
        Entry::Log(LogErrorType::CriticalError,
                   "There is no asset " + assetName + " in bundle " + bundleName);
    return asset;
}

bool AssetBundleManagerBase::HasError(engine::BundleRequest& request) {
    return request.HasError();
}

// --- preparing -----------------------------------------------------------------------------------

std::optional<engine::BundleManifest> AssetBundleManagerBase::ReadManifest() {
    // The result is empty when the platform bundle is not held or lacks the manifest asset.
    // PrepareManager takes that as nothing to evict for the old manifest, and as a reason to
    // download again for the new one.
    auto it = _bundles_dictionary.find(_currentPlatform);
    if (it == _bundles_dictionary.end()) return std::nullopt;
    engine::AssetPtr asset = it->second->LoadText(MANIFEST_ASSET_NAME);
    if (!asset) return std::nullopt;
    return engine::BundleManifest::Parse(asset->Text(), _currentPlatform);
}

// Ends only when the platform bundle is held, because nothing can be prepared without its
// manifest; there is no limit on attempts. The pause doubles after each failure up to
// PLATFORM_RETRY_MAX_PAUSE.
engine::Routine AssetBundleManagerBase::LoadPlatformBundle() {
    double pause = PLATFORM_RETRY_FIRST_PAUSE;
    for (;;) {
        // Hashes come from the manifest, and the manifest is inside this very bundle, so an empty
        // hash is passed.
        co_await LoadBundleWrapper(_currentPlatform, engine::BundleHash{});
        if (IsBundleLoaded(_currentPlatform)) co_return;
        Entry::Log(LogErrorType::CriticalError, "Bundle with name: " + _currentPlatform + " wasn't loaded.");
        co_await engine::Wait::RealSeconds(pause);
        pause = std::min(pause * 2, PLATFORM_RETRY_MAX_PAUSE);
    }
}

engine::Routine AssetBundleManagerBase::PrepareManager() {
    if (_initialized || !_loader) co_return;

    // The cached platform bundle (the previous run's) carries the old manifest. Without a cached
    // copy (a first run, or a cache emptied) this download comes from the bundle server: it is the
    // current manifest already, nothing is cached to evict, and it is not downloaded a second time.
    const bool hadCachedCopy = !_loader->CachedVersions(_currentPlatform).empty();
    // The cache was examined before this call because the download may itself leave a copy there.
    co_await LoadPlatformBundle();
    if (!hadCachedCopy) {
        // If the fresh bundle has no readable manifest, control falls through to the second
        // download below.
        if (std::optional<engine::BundleManifest> current = ReadManifest()) {
            _manifest = std::move(current);
            BecomeReady();
            co_return;
        }
    }
    std::optional<engine::BundleManifest> oldManifest = ReadManifest();
    if (!oldManifest) {
        Entry::Log(LogErrorType::Warning, "The cached bundle manifest cannot be read; nothing is evicted");
        oldManifest.emplace();
    }
    // The copy in memory must be gone before the second download: LoadBundle returns at once for a
    // name that is already loaded, and the old manifest would be read again.
    if (auto it = _bundles_dictionary.find(_currentPlatform); it != _bundles_dictionary.end()) {
        it->second->Unload(false);
        _bundles_dictionary.erase(it);
    }
    // Repeats, a frame apart, until no cached version is listed, since a leftover copy could
    // answer the next request with the old manifest. A refused clear leaves the loop, which might
    // otherwise never end.
    while (!_loader->CachedVersions(_currentPlatform).empty()) {
        if (!_loader->ClearCachedVersions(_currentPlatform)) {
            // A cache that cannot be written: the current manifest comes from the server all the
            // same, and the game plays from the network.
            ReportCacheNotWritable(_currentPlatform);
            break;
        }
        co_await engine::Wait::NextFrame();
    }

    // The platform bundle again, now from the bundle server: the current manifest.
    _bundles_dictionary.clear();
    _progress_dictionary.clear();
    std::optional<engine::BundleManifest> newManifest;
    double pause = PLATFORM_RETRY_FIRST_PAUSE;
    for (;;) {
        co_await LoadPlatformBundle();
        newManifest = ReadManifest();
        if (newManifest) break;
        // A platform bundle without a readable manifest is of no use: drop it and ask again.
        Entry::Log(LogErrorType::CriticalError, "There is no asset " + std::string(MANIFEST_ASSET_NAME) +
                                                    " in bundle " + _currentPlatform);
        // While the name counts as loaded, LoadPlatformBundle would return straight away with the
        // same unreadable bundle. The cached copy goes too, so that it is not served again.
        UnloadBundle(_currentPlatform, true);
        co_await engine::Wait::RealSeconds(pause);
        pause = std::min(pause * 2, PLATFORM_RETRY_MAX_PAUSE);
    }
    // The order matters. The manifest must be set before BecomeReady, or a queued
    // LoadBundlesOrdered would only queue itself again, and eviction comes before the handlers so
    // that it cannot clear what they have just started to download.
    _manifest = std::move(newManifest);
    RemoveUnusedBundles(*_manifest, *oldManifest);
    BecomeReady();
}

void AssetBundleManagerBase::BecomeReady() {
    // Ready before the waiting handlers run: they may ask for bundles, which must not queue again.
    _initialized = true;
    std::vector<Action> handlers;
    // The queue is emptied before the calls, so a handler that subscribes again does not disturb
    // the loop and no handler runs twice.
    handlers.swap(OnManagerReady);
    for (auto& handler : handlers) handler();
}

void AssetBundleManagerBase::RemoveUnusedBundles(const engine::BundleManifest& newManifest,
                                                 const engine::BundleManifest& oldManifest) {
    // With old a=1, b=2, c=3 and new a=1, b=5, d=7, the first loop finds c (dropped) and the
    // second b (changed hash). Bundle a keeps its cached copy, and d is not considered because the
    // old manifest does not list it.
    std::vector<std::string> stale;
    const auto oldNames = oldManifest.GetAllAssetBundles();
    for (const auto& name : oldNames)
        if (!newManifest.GetAssetBundleHash(name)) stale.push_back(name);
    for (const auto& name : oldNames) {
        auto fresh = newManifest.GetAssetBundleHash(name);
        if (fresh && *fresh != *oldManifest.GetAssetBundleHash(name)) stale.push_back(name);
    }
    for (const auto& name : Distinct(stale)) {
        Entry::Log(LogErrorType::Debug, name + " was cleaned");
        if (_loader && !_loader->ClearCachedVersions(name)) ReportCacheNotWritable(name);
    }
}

// --- loading -------------------------------------------------------------------------------------

engine::Routine AssetBundleManagerBase::LoadBundlesOrdered(std::vector<std::string> bundles,
                                                           BundleCallback onBundleLoaded) {
    // Before the manifest is there, the request is queued with copies of its arguments and this
    // routine ends at once. For whoever waits on it, its end therefore does not mean that the
    // bundles are loaded.
    if (!_manifest) {
        SubscribeOnManagerReady([this, bundles, onBundleLoaded] {
            Run(LoadBundlesOrdered(bundles, onBundleLoaded), {}, "LoadBundlesOrdered");
        });
        co_return;
    }
    // Up to PARALLEL_DOWNLOADS downloads at once, so that a slow link costs a round trip per
    // window rather than per bundle; each bundle is reported in list order once it and those
    // before it have ended.
    std::vector<engine::RoutineHandle> loads(bundles.size());
    // Killing this routine stops the downloads it started and still waits for.
    struct StopOnExit {
        std::vector<engine::RoutineHandle>& loads;
        ~StopOnExit() {
            for (auto& load : loads) load.Kill();
        }
    } stop{loads};
    std::size_t started = 0, reported = 0;
    while (reported < bundles.size()) {
        std::size_t running = 0;
        // Only running loads take a slot; those finished but not yet reported do not. With a
        // window of 2 and bundles a, b, c: a and b start, b ends first, c starts on the next pass,
        // and b is reported right after a.
        for (std::size_t i = reported; i < started; ++i) running += loads[i].IsRunning();
        for (; started < bundles.size() && running < PARALLEL_DOWNLOADS; ++started, ++running) {
            const std::string& name = bundles[started];
            // The manifest is tested on each start because the routine waits between passes and
            // OnApplicationQuit may reset it meanwhile. A name the manifest does not list gets the
            // empty hash.
            const engine::BundleHash hash =
                _manifest ? _manifest->GetAssetBundleHash(name).value_or(engine::BundleHash{})
                          : engine::BundleHash{};
            loads[started] = Run(LoadBundleWrapper(name, hash), {}, "LoadBundleWrapper " + name);
        }
        for (; reported < started && !loads[reported].IsRunning(); ++reported) {
            const std::string& name = bundles[reported];
            // A failed bundle is logged and passed over: its callback is not made, and the bundles
            // after it are still reported.
            if (IsBundleLoaded(name)) {
                if (onBundleLoaded) onBundleLoaded(name);
            } else {
                Entry::Log(LogErrorType::CriticalError, "Bundle with name: " + name + " wasn't loaded.");
            }
        }
        if (reported < bundles.size()) co_await engine::Wait::NextFrame();
    }
}

engine::Routine AssetBundleManagerBase::TryReloadBundles(std::vector<std::string> bundlesToReload,
                                                         int maxRounds) {
    const std::vector<std::string> names = Distinct(bundlesToReload);
    double pause = PLATFORM_RETRY_FIRST_PAUSE;
    // A maxRounds of zero or less means no limit; the routine then runs until nothing is missing
    // or the manifest is gone.
    for (int round = 0; maxRounds <= 0 || round < maxRounds; ++round) {
        // Reloading needs the manifest: before it, there is nothing this routine can do.
        if (!_manifest) co_return;
        std::vector<std::string> missing;
        for (const auto& name : names) {
            // Only names with an entry below 1 are retried. A name without an entry was never
            // requested or has been unloaded, and is left alone.
            auto it = _progress_dictionary.find(name);
            if (it != _progress_dictionary.end() && it->second < 1.0f) missing.push_back(name);
        }
        if (missing.empty()) co_return;
        co_await LoadBundlesOrdered(missing, {});
        const bool gotAny = std::any_of(missing.begin(), missing.end(),
                                        [this](const std::string& name) { return IsBundleLoaded(name); });
        // One success is enough to start the next round without a pause. Rounds that load nothing
        // wait p, 2p, 4p and so on up to the maximum, where p is the first pause.
        if (gotAny) {
            pause = PLATFORM_RETRY_FIRST_PAUSE;
        } else {
            co_await engine::Wait::RealSeconds(pause);
            pause = std::min(pause * 2, PLATFORM_RETRY_MAX_PAUSE);
        }
    }
}

engine::Routine AssetBundleManagerBase::LoadBundleWrapper(std::string bundleName, engine::BundleHash hash) {
    // Entries of finished routines stay in the table, so finding one is not enough and IsRunning
    // is asked as well. A request with the same hash joins the running download; one with another
    // hash kills it and starts its own.
    auto it = _loadRoutines.find(bundleName);
    const bool sameDownloadRuns =
        it != _loadRoutines.end() && it->second.routine.IsRunning() && it->second.hash == hash;
    if (!sameDownloadRuns) {
        if (it != _loadRoutines.end()) it->second.routine.Kill();
        engine::RoutineHandle handle = Run(LoadBundle(bundleName, hash), {}, "LoadBundle " + bundleName);
        _loadRoutines[bundleName] = LoadRoutine{handle, hash};
    }
    // Waits for the name's current download; when a newer request replaces it, for that one.
    for (;;) {
        // Looked up afresh on each pass, because during the wait another request may replace the
        // entry or UnloadBundle may erase it. Returning says only that no download is running;
        // callers ask IsBundleLoaded for the outcome.
        auto current = _loadRoutines.find(bundleName);
        if (current == _loadRoutines.end() || !current->second.routine.IsRunning()) co_return;
        const engine::RoutineHandle routine = current->second.routine;
        co_await engine::Wait::For(routine);
    }
}

engine::Routine AssetBundleManagerBase::LoadBundle(std::string bundleName, engine::BundleHash hash) {
    if (IsBundleLoaded(bundleName) || !_loader) co_return;
    std::shared_ptr<engine::BundleRequest> request = _loader->Request(
        BundleAddress(bundleName), bundleName, hash, _cacheNotWritable && bundleName == _currentPlatform);
    // A request that fails at once still leaves an entry below 1, so the reload finds it.
    if (auto it = _progress_dictionary.find(bundleName);
        it == _progress_dictionary.end() || it->second >= 1.0f)
        _progress_dictionary[bundleName] = 0.0f;
    while (!request->IsDone()) {
        _progress_dictionary[bundleName] = request->Progress();
        // With no network this holds the routine until the warning is closed and the network is
        // back, so a request that ends meanwhile is dealt with only afterwards.
        co_await CheckInternet();
        co_await engine::Wait::NextFrame();
    }
    // A failure is logged and nothing is stored, so callers see it through IsBundleLoaded. A
    // request that ends with neither an error nor a bundle passes silently here and is logged by
    // the routine that asked for it.
    if (HasError(*request)) {
        Entry::Log(LogErrorType::BunleNetworkError, "An error was occured: " + request->Error());
    } else if (auto bundle = request->Bundle()) {
        // A failed cache write does not spoil the download: the bundle is still kept in memory and
        // used.
        if (request->CacheWriteFailed()) ReportCacheNotWritable(bundleName);
        CacheBundle(bundleName, std::move(bundle));
    }
}

void AssetBundleManagerBase::CacheBundle(const std::string& name,
                                         std::shared_ptr<engine::AssetBundle> bundle) {
    if (!bundle) return;
    std::lock_guard<std::mutex> lock(mutex);
    // The bundle already held wins and the new one is not stored. Replacing a bundle takes an
    // UnloadBundle first.
    if (_bundles_dictionary.count(bundle->Name())) {
        Entry::Log(LogErrorType::Info,
                   "Trying to cache already downloaded bundle. Aborted: " + bundle->Name());
        return;
    }
    _progress_dictionary[name] = 1.0f;
    _bundles_dictionary[name] = std::move(bundle);
}

void AssetBundleManagerBase::UnloadBundle(const std::string& bundleName, bool removeCache) {
    // Erasing the entry, rather than setting it to 0, also keeps TryReloadBundles from fetching
    // the bundle again.
    _progress_dictionary.erase(bundleName);
    if (auto it = _loadRoutines.find(bundleName); it != _loadRoutines.end()) {
        // Killed before the bundle is removed, so that a download still under way cannot store it
        // again afterwards.
        it->second.routine.Kill();
        _loadRoutines.erase(it);
    }
    if (auto it = _bundles_dictionary.find(bundleName); it != _bundles_dictionary.end()) {
        it->second->Unload(true);
        _bundles_dictionary.erase(it);
    }
    if (removeCache && _loader) {
        if (_loader->ClearCachedVersions(bundleName))
            engine::PlatformLog::Info("Cache was cleanded for " + bundleName);
        else
            ReportCacheNotWritable(bundleName);
    }
}

void AssetBundleManagerBase::OnApplicationQuit() {
    _manifest.reset();
    // Downloads stop before the bundles are unloaded, so none can add to the tables being emptied.
    // The destructor calls this as well; a repeated call finds the tables empty.
    for (auto& [name, load] : _loadRoutines) load.routine.Kill();
    for (auto& [name, bundle] : _bundles_dictionary) bundle->Unload(true);
    _bundles_dictionary.clear();
    _progress_dictionary.clear();
    _loadRoutines.clear();
}

void AssetBundleManagerBase::ReportCacheNotWritable(const std::string& bundleName) {
    // The platform bundle (and so the manifest) is fetched past the stale cached copy from now on.
    _cacheNotWritable = true;
    // RemoveUnusedBundles can report many names in a row; only the first report is logged and
    // shown to the player.
    if (_cacheReported) return;
    _cacheReported = true;
    Entry::Log(LogErrorType::CriticalError, "The bundle cache cannot be written or cleared (" + bundleName +
                                                "): the bundles are downloaded from the server instead");
    DataFolderWarning::Show();
}

// --- the connection warning ----------------------------------------------------------------------

bool AssetBundleManagerBase::IsReachable() const {
    const engine::DeviceInfo* device = Entry::Device();
    // Without device information the network counts as reachable, so downloads are not held up by
    // a warning nobody can resolve.
    return !device || device->IsReachable();
}

void AssetBundleManagerBase::ShowConnectionWarning() {
    IUIPopupManager* popups = Entry::Popups();
    // The flag turns true only if ShowPopup accepts the popup. With no popup manager, or after a
    // refusal, it stays false and CheckInternet tries again on the next frame while the network is
    // away.
    if (!popups) return;
    auto closed = _lifetime.Guard([this](UIBasePopup*) { isPopupShowen = false; });
    InformPopupData data{InformPanel::Warning, "warning", "check_internet_connection"};
    // Drawn above the loading screen: a download can meet the missing network behind it, and the
    // player must be able to close the warning.
    if (popups->ShowPopup(UIpopupType::INFORM, data, 1, closed, closed, 0,
                          IUIPopupManager::ABOVE_LOADSCREEN_ORDER))
        isPopupShowen = true;
}

engine::Routine AssetBundleManagerBase::CheckInternet() {
    if (IsReachable()) co_return;
    // Parallel downloads share this flag, so the first to miss the network opens the warning and
    // the others wait on it.
    if (!isPopupShowen) ShowConnectionWarning();
    for (;;) {
        co_await engine::Wait::NextFrame();
        // While the warning is open the network is not examined: its return alone does not let the
        // download go on, the popup has to be closed first. If it is closed with the network still
        // away, it is shown again.
        if (isPopupShowen) continue;
        if (IsReachable()) {
            if (IUIPopupManager* popups = Entry::Popups()) popups->HideAll();
            co_return;
        }
        ShowConnectionWarning();
    }
}
