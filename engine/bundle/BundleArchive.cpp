#include "engine/bundle/BundleArchive.h"

#include <zip.h>

#include <fstream>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

void LogBundleError(std::string_view bundle, std::string_view what) {
    PlatformLog::Error("Bundle " + std::string(bundle) + ": " + std::string(what));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::FromBytes(std::string bundleName, const Bytes& bytes) {
    if (bytes.empty()) {
        LogBundleError(bundleName, "damaged archive: no bytes");
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        LogBundleError(bundleName, std::string("cannot read archive: ") + zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_CHECKCONS | ZIP_RDONLY, &error);
    if (!archive) {
        LogBundleError(bundleName, std::string("damaged archive: ") + zip_error_strerror(&error));
        zip_source_free(source);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);

    auto result = std::unique_ptr<BundleArchive>(new BundleArchive());
    result->_name = std::move(bundleName);
    bool ok = true;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            ok = false;
            break;
        }
        std::string name = st.name;
        if (EndsWith(name, "/")) continue;  // folder entries carry nothing
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            ok = false;
            break;
        }
        Bytes data(static_cast<std::size_t>(st.size));
        zip_int64_t read = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
        // A short read or a checksum failure shows as a read error here or at close.
        if (read != static_cast<zip_int64_t>(data.size())) ok = false;
        // Reading on to the end makes libzip verify the entry's CRC.
        std::uint8_t extra = 0;
        if (ok && zip_fread(file, &extra, 1) != 0) ok = false;
        if (zip_fclose(file) != 0) ok = false;
        if (ok) result->_entries[std::move(name)] = std::move(data);
    }
    if (!ok) {
        LogBundleError(result->_name, std::string("damaged archive entry: ") + zip_strerror(archive));
        zip_discard(archive);
        return nullptr;
    }
    zip_discard(archive);  // also frees the source
    return result;
}

std::unique_ptr<BundleArchive> BundleArchive::FromFile(std::string bundleName,
                                                       const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        LogBundleError(bundleName, "cannot read file " + path.string());
        return nullptr;
    }
    return FromBytes(std::move(bundleName), *bytes);
}

std::vector<std::string> BundleArchive::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const auto& [name, bytes] : _entries) names.push_back(name);
    return names;
}

bool BundleArchive::Contains(std::string_view entry) const {
    return _entries.find(entry) != _entries.end();
}

const Bytes* BundleArchive::Find(std::string_view entry) const {
    auto it = _entries.find(entry);
    return it == _entries.end() ? nullptr : &it->second;
}

void BundleArchiveWriter::Add(std::string entry, Bytes bytes) {
    _entries[std::move(entry)] = std::move(bytes);
}

void BundleArchiveWriter::Add(std::string entry, std::string_view text) {
    _entries[std::move(entry)] = Bytes(text.begin(), text.end());
}

std::optional<Bytes> BundleArchiveWriter::Finish() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        PlatformLog::Error(std::string("Bundle writer: ") + zip_error_strerror(&error));
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        PlatformLog::Error(std::string("Bundle writer: ") + zip_error_strerror(&error));
        zip_source_free(target);
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_error_fini(&error);

    bool ok = true;
    for (const auto& [name, bytes] : _entries) {
        // The buffer lives in _entries until zip_close below.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
        auto idx = static_cast<zip_uint64_t>(index);
        bool stored = EndsWith(name, ".png") || EndsWith(name, ".ogg");
        zip_set_file_compression(archive, idx, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 9);
        zip_file_set_mtime(archive, idx, static_cast<time_t>(ENTRY_TIME), 0);
    }
    if (!ok || zip_close(archive) != 0) {
        PlatformLog::Error(std::string("Bundle writer: ") + zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(target);
        return std::nullopt;
    }

    Bytes out;
    zip_stat_t st;
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        out.resize(static_cast<std::size_t>(st.size));
        zip_int64_t read = out.empty() ? 0 : zip_source_read(target, out.data(), out.size());
        zip_source_close(target);
        if (read != static_cast<zip_int64_t>(out.size())) ok = false;
    } else {
        ok = false;
    }
    zip_source_free(target);
    if (!ok) {
        PlatformLog::Error("Bundle writer: cannot read back the written archive");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
