/*
 * Turns a bundle request into an opened bundle, from the cache if possible and otherwise through a
 * fetch. Request settles a bad name or a cache hit at once; otherwise it starts a fetch and leaves
 * the rest to polling. IsDone takes the result when the fetch is ready and passes it to Finish,
 * which checks it, opens it and stores it. Nothing moves forward between polls, so a caller that
 * stops asking leaves the request unfinished.
 */
#include "engine/bundle/BundleLoader.h"

#include <algorithm>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

class FileFetch : public BundleFetch {
  public:
    explicit FileFetch(const std::string& url) {
        std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
        auto bytes = ReadFileBytes(path);
        if (bytes) {
            _result.networkOk = true;
            _result.status = 200;
            _result.body = std::move(*bytes);
        } else {
            std::error_code ec;
            bool missing = !std::filesystem::exists(path, ec);
            // With the network flag set, Finish goes on to the status and reports HTTP error 404;
            // a file that exists but cannot be read is reported as a network error instead.
            _result.networkOk = missing;  // a missing file reads like a 404 from a server
            _result.status = missing ? 404 : 0;
            _result.error = missing ? "not found: " + path : "cannot read " + path;
        }
    }
    bool IsDone() override { return true; }
    float Progress() override { return 1; }
    BundleFetchResult TakeResult() override { return std::move(_result); }

  private:
    BundleFetchResult _result;
};

}  // namespace

BundleFetcher MakeFileFetcher() {
    return [](const std::string& url) -> std::unique_ptr<BundleFetch> {
        return std::make_unique<FileFetch>(url);
    };
}

bool BundleRequest::IsDone() {
    if (!_done && _fetch && _fetch->IsDone()) {
        auto result = _fetch->TakeResult();
        // The fetch is dropped before Finish runs, so later polls cannot take its result a second
        // time.
        _fetch.reset();
        Finish(std::move(result));
    }
    return _done;
}

float BundleRequest::Progress() {
    if (IsDone()) return 1;
    // Held below 1 because a fetch may have all its bytes before the request has finished; 1 is
    // returned only once IsDone is true.
    return _fetch ? std::clamp(_fetch->Progress(), 0.0f, 0.999f) : 0.0f;
}

void BundleRequest::Abandon() {
    // A finished request keeps its bundle or its error; abandoning it changes nothing.
    if (_done) return;
    _fetch.reset();
    _done = true;
    _error = "abandoned";
}

void BundleRequest::Finish(BundleFetchResult result) {
    _done = true;
    _status = result.status;
    auto fail = [&](std::string why) {
        _error = std::move(why);
        PlatformLog::Error("Bundle " + _name + ": " + _error);
    };
    if (!result.networkOk) {
        _networkError = true;
        return fail("network error: " + (result.error.empty() ? std::string("no answer") : result.error));
    }
    if (result.status < 200 || result.status >= 300)
        return fail("HTTP error " + std::to_string(result.status) + " for " + _url);
    // The digest is checked before the archive is opened or stored, so bytes belonging to another
    // version never reach the cache under this one.
    if (!_version.IsZero() && BundleHash::Of(result.body) != _version)
        return fail("downloaded archive does not match version " + _version.ToString());
    _bundle = AssetBundle::FromBytes(_name, result.body);
    if (!_bundle) return fail("downloaded archive is damaged");
    _cacheWriteFailed = !_cache->Store(_name, _version, result.body);
}

BundleLoader::BundleLoader(std::filesystem::path cacheRoot, BundleFetcher fetcher)
    : _cache(std::move(cacheRoot)), _fetcher(std::move(fetcher)) {}

std::shared_ptr<BundleRequest> BundleLoader::Request(std::string url, std::string name, BundleHash version,
                                                     bool skipCache) {
    auto request = std::make_shared<BundleRequest>();
    request->_name = std::move(name);
    request->_url = std::move(url);
    request->_version = version;
    // The request keeps a plain pointer to the loader's own cache and Finish writes through it, so
    // the loader must stay alive and in place while a request is still being polled.
    request->_cache = &_cache;
    if (!BundleCache::IsValidName(request->_name)) {
        request->_done = true;
        request->_error = "invalid bundle name";
        PlatformLog::Error("Bundle " + request->_name + ": invalid bundle name");
        return request;
    }
    if (auto cached = skipCache ? std::nullopt : _cache.Read(request->_name, version)) {
        if (auto bundle = AssetBundle::FromBytes(request->_name, *cached)) {
            request->_done = true;
            request->_fromCache = true;
            request->_status = 200;
            request->_bundle = std::move(bundle);
            return request;
        }
        _cache.ClearCachedVersions(request->_name);  // hash matched yet it does not open: drop it
    }
    request->_fetch = _fetcher ? _fetcher(request->_url) : nullptr;
    // Without a fetch the request ends here as a network error, so the caller sees it done rather
    // than waiting for good.
    if (!request->_fetch) request->Finish(BundleFetchResult{false, 0, {}, "no downloader"});
    return request;
}

std::shared_ptr<AssetBundle> BundleLoader::LoadFromFile(std::string name, const std::filesystem::path& path) {
    auto archive = BundleArchive::FromFile(std::move(name), path);
    if (!archive) return nullptr;
    return std::make_shared<AssetBundle>(std::move(archive));
}

}  // namespace engine
