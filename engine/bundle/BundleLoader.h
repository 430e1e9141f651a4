#pragma once
// The platform's bundle facilities: download requests for a bundle at an address with a version
// hash, served from the local versioned cache when that version of that name is cached, otherwise
// fetched and then cached under that version; and the two cache queries (list the cached versions
// of a name, remove all cached versions of a name).
//
//   engine::BundleLoader loader(cacheDir, engine::MakeFileFetcher());
//   auto request = loader.Request(url, "main", hash);
//   while (!request->IsDone()) co_await engine::Wait::NextFrame();
//   if (auto bundle = request->Bundle()) ... bundle->LoadText("localization") ...
//
// Rules:
// - A request is polled: IsDone() advances it (the fetch it waits on is itself polled by its
//   owner, e.g. once per frame by the network module). A cache hit is done at once.
// - A fetched archive must hash to the requested version unless that version is all zero; a
//   mismatch, an HTTP error status, a network error or an archive that does not open is an
//   error (logged with the bundle's name): nothing is cached and no bundle is given.
// - A cached copy that fails its check is removed and fetched again.
// - Abandon() drops the fetch; the request then reports done with an error and no bundle.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleHash.h"

namespace engine {

struct BundleFetchResult {
    bool networkOk = false;  // false: no answer (refused, time-out, unreadable file)
    int status = 0;          // HTTP status when the network answered
    Bytes body;
    std::string error;  // the transport's text for a network error
};

// One fetch in flight, as the download half provides it.
class BundleFetch {
  public:
    virtual ~BundleFetch() = default;
    virtual bool IsDone() = 0;
    virtual float Progress() = 0;  // 0..1
    // Called once, after IsDone() returned true.
    virtual BundleFetchResult TakeResult() = 0;
};

using BundleFetcher = std::function<std::unique_ptr<BundleFetch>(const std::string& url)>;

// Fetches "file://PATH" addresses (and plain paths) from the local disk, done at once. Used for
// packaged bundles, by the toolchain and by tests.
BundleFetcher MakeFileFetcher();

class BundleRequest {
  public:
    const std::string& Name() const { return _name; }
    const std::string& Url() const { return _url; }
    const BundleHash& Version() const { return _version; }

    bool IsDone();
    float Progress();
    bool HasError() { return IsDone() && !_error.empty(); }
    bool IsNetworkError() { return IsDone() && _networkError; }
    int HttpStatus() { return IsDone() ? _status : 0; }
    const std::string& Error() {
        IsDone();
        return _error;
    }
    bool FromCache() const { return _fromCache; }
    // The bundle arrived but could not be written to the cache (it is given all the same).
    bool CacheWriteFailed() const { return _cacheWriteFailed; }
    // The loaded bundle once done without error.
    std::shared_ptr<AssetBundle> Bundle() { return IsDone() ? _bundle : nullptr; }
    void Abandon();

  private:
    friend class BundleLoader;
    void Finish(BundleFetchResult result);

    std::string _name, _url;
    BundleHash _version;
    BundleCache* _cache = nullptr;
    std::unique_ptr<BundleFetch> _fetch;
    bool _done = false, _networkError = false, _fromCache = false, _cacheWriteFailed = false;
    int _status = 0;
    std::string _error;
    std::shared_ptr<AssetBundle> _bundle;
};

class BundleLoader {
  public:
    BundleLoader(std::filesystem::path cacheRoot, BundleFetcher fetcher);

    // With `skipCache`, the bundle is fetched even when that version is cached (the fetched copy
    // is still offered to the cache): for a cache that cannot drop a stale copy.
    std::shared_ptr<BundleRequest> Request(std::string url, std::string name, BundleHash version,
                                           bool skipCache = false);

    BundleCache& Cache() { return _cache; }
    std::vector<BundleHash> CachedVersions(std::string_view name) const {
        return _cache.CachedVersions(name);
    }
    bool ClearCachedVersions(std::string_view name) { return _cache.ClearCachedVersions(name); }

    // Opens an archive on disk as a bundle, bypassing the cache (nothing, logged, when damaged).
    static std::shared_ptr<AssetBundle> LoadFromFile(std::string name, const std::filesystem::path& path);

  private:
    BundleCache _cache;
    BundleFetcher _fetcher;
};

}  // namespace engine
