#pragma once
// The archive of one bundle: a zip file of named assets (PNG, JSON, WAV/OGG, TSV and other text).
//
// Entries are flat file names ("picture_001.json", "ui_buttons.png"); an asset is found by its
// entry name or by its name without extension (see AssetBundle). Reading checks the whole archive
// at once: every entry is decompressed and its checksum verified, so a damaged archive is refused
// up front (with an error line naming the bundle) instead of failing on some later asset.
// An archive with much to inflate is read by a few worker threads at once, each entry by one of
// them; the call returns when all are read and checked.
//
// BundleArchiveWriter writes archives byte for byte reproducibly: entries in name order, every
// modification time set to one fixed instant, PNG and OGG entries stored, everything else
// deflated. The same entries always give the same bytes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/Files.h"

namespace engine {

class BundleArchive {
  public:
    // Nothing (and an error in the platform log naming `bundleName`) when the bytes are not a
    // readable zip archive or an entry fails its checksum.
    static std::unique_ptr<BundleArchive> FromBytes(std::string bundleName, const Bytes& bytes);
    static std::unique_ptr<BundleArchive> FromFile(std::string bundleName, const std::filesystem::path& path);

    const std::string& Name() const { return _name; }
    // Entry names in name order.
    std::vector<std::string> EntryNames() const;
    bool Contains(std::string_view entry) const;
    // The entry's bytes, or null when there is no such entry.
    const Bytes* Find(std::string_view entry) const;

  private:
    std::string _name;
    std::map<std::string, Bytes, std::less<>> _entries;
};

class BundleArchiveWriter {
  public:
    // The fixed modification time of every entry (2020-01-01 00:00:00 UTC).
    static constexpr std::int64_t ENTRY_TIME = 1577836800;

    // A second entry with the same name replaces the first.
    void Add(std::string entry, Bytes bytes);
    void Add(std::string entry, std::string_view text);

    // The archive's bytes; nothing (with an error line) when libzip fails.
    std::optional<Bytes> Finish() const;

  private:
    std::map<std::string, Bytes> _entries;
};

// Whole-file helpers shared by the cache and the toolchain.

}  // namespace engine
