#pragma once
// The local versioned bundle cache: one folder per bundle name, one file per cached version.
//
//   <root>/<name>/<hash>.bundle   the archive bytes
//   <root>/<name>/<hash>.md5      the MD5 of those bytes (hex), written with them
//
// A cached copy counts only while it is intact: its bytes must hash to its version (and, for the
// all-zero "unknown" version, to the checksum written beside it). A copy that fails is removed on
// the spot, with a warning naming the bundle, and reads as not cached; so does anything that is
// not a regular file standing where the copy or its checksum should be (a folder, say), and
// storing a copy first clears such things out of its way. Names must be plain file names (no
// separators, not "." or ".."); other names are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundleHash.h"

namespace engine {

class BundleCache {
  public:
    explicit BundleCache(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // The bytes of that version when it is cached and intact; otherwise nothing (a damaged copy
    // is removed).
    std::optional<Bytes> Read(std::string_view name, const BundleHash& version);
    bool Contains(std::string_view name, const BundleHash& version) {
        return Read(name, version).has_value();
    }
    // Stores the bytes under that version (replacing a previous copy of the same version).
    bool Store(std::string_view name, const BundleHash& version, const Bytes& bytes);
    // The versions of a name on disk, in hash order (not checked for damage).
    std::vector<BundleHash> CachedVersions(std::string_view name) const;
    // Removes every cached version of a name; true when nothing of it remains.
    bool ClearCachedVersions(std::string_view name);

    static bool IsValidName(std::string_view name);

  private:
    std::filesystem::path FileFor(std::string_view name, const BundleHash& version,
                                  std::string_view ext) const;

    std::filesystem::path _root;
};

}  // namespace engine
