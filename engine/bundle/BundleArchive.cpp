/*
 * Reads a whole zip archive into a map from entry name to bytes, and writes such a map back out as
 * a zip in memory, both through libzip. Reading lists the entries first, then inflates them on the
 * calling thread or shares them among several, and gives an archive only when each entry was read
 * and verified. Writing collects entries in a sorted map, builds the zip in a growing buffer and
 * copies the result out. Failures are logged and come back as an empty result.
 */
#include "engine/bundle/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

void LogBundleError(std::string_view bundle, std::string_view what) {
    PlatformLog::Error("Bundle " + std::string(bundle) + ": " + std::string(what));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Below this many bytes to inflate, one thread reads the archive: starting workers would cost more.
constexpr std::size_t kParallelInflateBytes = std::size_t{1} << 20;
// Counts the calling thread, which takes a share itself, so at most three threads are started.
constexpr std::size_t kMostWorkers = 4;

// The index is the entry's position in the zip, so it holds for any handle opened on the same
// bytes. The size is the uncompressed one.
struct EntryToRead {
    zip_uint64_t index;
    std::string name;
    std::size_t size;
    bool deflated;
};

// Reads the entries from `archive` into `out`; false with `error` at the first that fails.
bool ReadEntries(zip_t* archive, const std::vector<EntryToRead>& entries,
                 std::map<std::string, Bytes, std::less<>>& out, std::string& error) {
    // On failure, entries read before the bad one stay in the output; FromBytes then throws the
    // whole result away.
    for (const auto& e : entries) {
        zip_file_t* file = zip_fopen_index(archive, e.index, 0);
        bool ok = file != nullptr;
        Bytes data(e.size);
        if (ok) {
            const zip_int64_t read = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
            // A short read or a checksum failure shows as a read error here or at close.
            if (read != static_cast<zip_int64_t>(data.size())) ok = false;
            // Reading on to the end makes libzip verify the entry's CRC.
            std::uint8_t extra = 0;
            // The declared size has been read by now, so this must give 0. A 1 means the entry is
            // longer than declared, and a negative value is a read error such as a wrong checksum.
            if (ok && zip_fread(file, &extra, 1) != 0) ok = false;
            if (zip_fclose(file) != 0) ok = false;
        }
        if (!ok) {
            error = zip_strerror(archive);
            return false;
        }
        out[e.name] = std::move(data);
    }
    return true;
}

// The same through a handle of its own on the archive's bytes (a libzip handle serves one thread).
bool ReadEntriesFromBytes(const Bytes& bytes, const std::vector<EntryToRead>& entries,
                          std::map<std::string, Bytes, std::less<>>& out, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer, which stays the caller's and must outlive the
    // handle.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        error = zip_error_strerror(&zipError);
        // An opened archive owns its source and zip_discard frees both; after a failed open the
        // source is still ours to free. The message is copied first, as it belongs to the error
        // object.
        if (source) zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    const bool ok = ReadEntries(archive, entries, out, error);
    zip_discard(archive);
    return ok;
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
    // ZIP_CHECKCONS adds stricter consistency checks on the archive's structure. The workers' own
    // handles leave it out, since these same bytes have passed it here.
    zip_t* archive = zip_open_from_source(source, ZIP_CHECKCONS | ZIP_RDONLY, &error);
    if (!archive) {
        LogBundleError(bundleName, std::string("damaged archive: ") + zip_error_strerror(&error));
        zip_source_free(source);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);

    auto result = std::unique_ptr<BundleArchive>(new BundleArchive());
    // The parameter is empty from here on, so later messages take the name from the result.
    result->_name = std::move(bundleName);
    // Every entry's name and size first; then the entries are read (and their checksums verified),
    // by several workers when there is much to inflate, each with its own handle on the bytes.
    std::vector<EntryToRead> entries;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            ok = false;
            break;
        }
        std::string name = st.name;
        if (EndsWith(name, "/")) continue;  // folder entries carry nothing
        const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE;
        entries.push_back(
            {static_cast<zip_uint64_t>(i), std::move(name), static_cast<std::size_t>(st.size), deflated});
    }
    if (!ok) {
        LogBundleError(result->_name, std::string("damaged archive entry: ") + zip_strerror(archive));
        zip_discard(archive);
        return nullptr;
    }
    // Stored entries are left out, since they are merely copied: 5 MB of stored PNG with 300 KB of
    // deflated JSON counts as 300 KB and stays on one thread.
    std::size_t inflated = 0;
    for (const auto& e : entries)
        if (e.deflated) inflated += e.size;
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers =
        inflated < kParallelInflateBytes ? 1 : std::min<std::size_t>({kMostWorkers, cores, entries.size()});
    std::string entryError;
    if (workers <= 1) {
        ok = ReadEntries(archive, entries, result->_entries, entryError);
    } else {
        // The largest entries first, each to the worker with the least to do so far.
        std::vector<std::vector<EntryToRead>> shares(workers);
        std::vector<std::size_t> load(workers, 0);
        // Placing large entries first evens out the shares. Sizes 900, 500, 400 and 300 on two
        // workers give 900 and 300 to the first, 500 and 400 to the second.
        std::sort(entries.begin(), entries.end(),
                  [](const EntryToRead& a, const EntryToRead& b) { return a.size > b.size; });
        for (auto& e : entries) {
            const std::size_t w =
                static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
            // The extra 1 makes empty entries count too; without it a run of them would all go to
            // the same worker.
            load[w] += e.size + 1;
            shares[w].push_back(std::move(e));
        }
        std::vector<std::map<std::string, Bytes, std::less<>>> read(workers);
        std::vector<std::string> errors(workers);
        // Not vector<bool>, which packs its flags into shared words: threads setting neighbouring
        // flags would then race. With char each worker writes an element of its own.
        std::vector<char> fine(workers, 0);
        {
            // The jthreads join at the end of this block, so the results below are read after all
            // workers are done. The vectors they write to are declared outside and outlive them.
            std::vector<std::jthread> threads;
            for (std::size_t w = 1; w < workers; ++w)
                threads.emplace_back(
                    [&, w] { fine[w] = ReadEntriesFromBytes(bytes, shares[w], read[w], errors[w]); });
            // The calling thread works on the first share with the handle already open, and the
            // workers start at 1 for that reason.
            fine[0] = ReadEntries(archive, shares[0], read[0], errors[0]);
        }
        // If several workers failed, the error of the lowest-numbered one is reported.
        for (std::size_t w = 0; w < workers && ok; ++w) {
            if (!fine[w]) {
                ok = false;
                entryError = errors[w];
            }
        }
        // merge moves the map nodes over, so the entries' bytes are not copied.
        for (auto& part : read) result->_entries.merge(part);
    }
    if (!ok) {
        LogBundleError(result->_name, "damaged archive entry: " + entryError);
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
    // The file's bytes may go when this returns: the entries are held as copies and the libzip
    // handles are closed by then.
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

// The map's transparent comparison takes the view without building a string. No method changes the
// entries after loading, so the pointer is good for as long as the archive lives.
const Bytes* BundleArchive::Find(std::string_view entry) const {
    auto it = _entries.find(entry);
    return it == _entries.end() ? nullptr : &it->second;
}

void BundleArchiveWriter::Add(std::string entry, Bytes bytes) {
    _entries[std::move(entry)] = std::move(bytes);
}

// The text goes in as it is, without a terminator or any conversion.
void BundleArchiveWriter::Add(std::string entry, std::string_view text) {
    _entries[std::move(entry)] = Bytes(text.begin(), text.end());
}

// The entries are left untouched, so more can be added afterwards and Finish called again.
std::optional<Bytes> BundleArchiveWriter::Finish() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        PlatformLog::Error(std::string("Bundle writer: ") + zip_error_strerror(&error));
        zip_error_fini(&error);
        return std::nullopt;
    }
    // zip_close gives up the archive's reference to the buffer. This second one keeps the buffer
    // alive so that the result can be read from it.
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
            // zip_file_add takes over the source only when it succeeds.
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
        auto idx = static_cast<zip_uint64_t>(index);
        // PNG and OGG data is already compressed, so deflating it again would cost time for little
        // gain.
        bool stored = EndsWith(name, ".png") || EndsWith(name, ".ogg");
        zip_set_file_compression(archive, idx, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 9);
        // Without a fixed time libzip would stamp the current one, and equal entries would give
        // different bytes from run to run.
        zip_file_set_mtime(archive, idx, static_cast<time_t>(ENTRY_TIME), 0);
    }
    // zip_close is where the entries are compressed and written. When it fails the archive stays
    // open, so it must be discarded as on the path where an entry could not be added.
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
        // A partial read counts as a failure, so a cut-off archive is not returned.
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
