/*
 * Keeps bundle archives on disk by name and version, and hands back only copies that pass a hash
 * check made on each read. Store writes the archive and a checksum file beside it, Read verifies
 * them, and a copy that fails is deleted so the caller sees a plain miss. The disk is the only
 * state besides the root path. Names become folder names, so each public operation taking one
 * checks it before touching the disk.
 */
#include "engine/bundle/BundleCache.h"

#include <algorithm>
#include <fstream>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Removes whatever stands at `path` unless it is a regular file (a folder, a device, a socket);
// true when something was removed.
bool RemoveIfNotRegular(const fs::path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a symbolic link counts as not regular even when
    // it points to a good file, and remove_all then deletes the link, not its target.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) return false;
    fs::remove_all(path, ec);
    return true;
}

}  // namespace

BundleCache::BundleCache(fs::path root) : _root(std::move(root)) {}

// Keeps a name to a single folder directly under the root. Without it, ".." would let
// ClearCachedVersions delete the root's parent; "a..b" is still accepted.
bool BundleCache::IsValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Does no checking itself, so callers must have passed the name through IsValidName.
fs::path BundleCache::FileFor(std::string_view name, const BundleHash& version, std::string_view ext) const {
    return _root / std::string(name) / (version.ToString() + std::string(ext));
}

std::optional<Bytes> BundleCache::Read(std::string_view name, const BundleHash& version) {
    if (!IsValidName(name)) return std::nullopt;
    fs::path file = FileFor(name, version, ".bundle");
    std::error_code ec;
    // Only a regular file is a cached copy: anything else in its place is removed, and the bundle
    // is downloaded again.
    const bool strayBundle = RemoveIfNotRegular(file);
    // Kept in its own variable because calling both inside the || would skip the second cleanup
    // whenever the first removed something.
    const bool straySum = RemoveIfNotRegular(FileFor(name, version, ".md5"));
    if (strayBundle || straySum) {
        PlatformLog::Warning("Bundle cache: what stood in place of the cached copy of " + std::string(name) +
                             " (" + version.ToString() + ") is not a file and was removed");
        fs::remove(file, ec);
        return std::nullopt;
    }
    if (!fs::exists(file, ec)) return std::nullopt;
    auto bytes = ReadFileBytes(file);
    bool intact = bytes.has_value();
    if (intact) {
        BundleHash actual = BundleHash::Of(*bytes);
        // A known version is its own checksum, so the .md5 file matters only for the all-zero one.
        // There a missing or empty .md5 leaves text empty, Parse gives nothing, and the copy
        // counts as damaged.
        if (!version.IsZero()) {
            intact = actual == version;
        } else {
            std::ifstream sum(FileFor(name, version, ".md5"));
            std::string text;
            sum >> text;
            auto expected = BundleHash::Parse(text);
            intact = expected && *expected == actual;
        }
    }
    if (!intact) {
        PlatformLog::Warning("Bundle cache: cached copy of " + std::string(name) + " (" + version.ToString() +
                             ") is damaged and was removed");
        fs::remove(file, ec);
        fs::remove(FileFor(name, version, ".md5"), ec);
        return std::nullopt;
    }
    return bytes;
}

bool BundleCache::Store(std::string_view name, const BundleHash& version, const Bytes& bytes) {
    if (!IsValidName(name)) {
        PlatformLog::Error("Bundle cache: refused bundle name " + std::string(name));
        return false;
    }
    fs::path file = FileFor(name, version, ".bundle");
    fs::path temp = file;
    // The name becomes "<hash>.bundle.part", whose extension is ".part", so CachedVersions skips
    // an unfinished write.
    temp += ".part";
    for (const fs::path& path : {file, temp, FileFor(name, version, ".md5")}) RemoveIfNotRegular(path);
    Bytes sum;
    std::string hex = BundleHash::Of(bytes).ToString() + "\n";
    sum.assign(hex.begin(), hex.end());
    std::error_code ec;
    if (!WriteFileBytes(temp, bytes) || !WriteFileBytes(FileFor(name, version, ".md5"), sum)) {
        PlatformLog::Error("Bundle cache: cannot write " + file.string());
        fs::remove(temp, ec);
        return false;
    }
    // Renaming comes last, so the archive appears under its final name only after its bytes and
    // checksum were written.
    fs::rename(temp, file, ec);
    if (ec) {
        PlatformLog::Error("Bundle cache: cannot write " + file.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::vector<BundleHash> BundleCache::CachedVersions(std::string_view name) const {
    std::vector<BundleHash> versions;
    if (!IsValidName(name)) return versions;
    std::error_code ec;
    fs::path folder = _root / std::string(name);
    if (!fs::is_directory(folder, ec)) return versions;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".bundle") continue;
        if (auto hash = BundleHash::Parse(entry.path().stem().string())) versions.push_back(*hash);
    }
    // Directory iteration has no defined order.
    std::sort(versions.begin(), versions.end());
    return versions;
}

bool BundleCache::ClearCachedVersions(std::string_view name) {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    // Removing a folder that does not exist is no error, so clearing a name that was never cached
    // returns true.
    fs::remove_all(_root / std::string(name), ec);
    return !ec;
}

}  // namespace engine
