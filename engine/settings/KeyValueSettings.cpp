/*
 * Keeps a typed key-value map in memory and mirrors it to a JSON file. Construction and reloading
 * both go through the same load step, which clears away a leftover temporary file, parses the
 * target and moves an unparsable one aside. Setters and deletions touch only the map and raise the
 * dirty flag; a successful save lowers it, and the destructor saves only while it is raised.
 * Loading never raises the flag, so entries skipped while loading stay in the file until the next
 * save, which writes out just what the map holds.
 */
#include "engine/settings/KeyValueSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/log/PlatformLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Describe(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Writes all of `data` to `fd`, retrying short writes.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    // A write may accept only part of the data: if 60 of 100 bytes go out, the next pass starts at
    // byte 60 with 40 left. EINTR means a signal interrupted the call before anything was written,
    // so it is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename changes the folder's entry, not the file's contents, so the folder needs its own fsync
// for the new name to survive a power loss. Best effort: a failure here is not reported. An empty
// path comes from a bare file name and means the current folder.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

KeyValueSettings::KeyValueSettings(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

KeyValueSettings::~KeyValueSettings() {
    if (_dirty) Save();
}

fs::path KeyValueSettings::TemporaryFile() const {
    // The suffix is appended to the full name ("a.json" gives "a.json.tmp"), which keeps both
    // files in one folder and so lets the rename in Save replace the target in a single step.
    fs::path tmp = _file;
    tmp += ".tmp";
    return tmp;
}

bool KeyValueSettings::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int KeyValueSettings::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // get_if gives null when the key holds another kind, so a stored 2.0f is not converted to 2
    // here; the caller gets the default.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueSettings::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

void KeyValueSettings::SetInt(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), Value(value));
    _dirty = true;
}

void KeyValueSettings::SetFloat(std::string_view key, float value) {
    // JSON has no form for infinity or NaN; the library would write null, which Load skips, and
    // the key would be lost.
    if (!std::isfinite(value)) {
        PlatformLog::Warning("Settings: refused a non-finite value for key '" + std::string(key) + "'");
        return;
    }
    _values.insert_or_assign(std::string(key), Value(value));
    _dirty = true;
}

void KeyValueSettings::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), Value(std::string(value)));
    _dirty = true;
}

void KeyValueSettings::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Deleting a missing key leaves the dirty flag alone, so it causes no write on destruction.
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void KeyValueSettings::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

void KeyValueSettings::Reload() {
    _values.clear();
    // Unsaved changes are dropped along with the values, so the flag must drop too.
    _dirty = false;
    Load();
}

bool KeyValueSettings::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : _values) {
        const std::string& key = entry.first;
        // Each value goes in with its own type, so a float of 2 is written as 2.0 and loads again
        // as a float, not as an integer.
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    std::string text;
    try {
        // Strings that are not valid UTF-8 are written with replacement characters rather than failing.
        text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        PlatformLog::Error(std::string("Settings: cannot encode the settings: ") + e.what());
        return false;
    }
    text += '\n';

    std::error_code ec;
    const fs::path folder = _file.parent_path();
    // An error here is not checked, since a folder that is still missing makes the open below
    // fail, and that is logged.
    if (!folder.empty()) fs::create_directories(folder, ec);

    const fs::path tmp = TemporaryFile();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        PlatformLog::Error("Settings: cannot create " + Describe(tmp) + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Kept before close, which may overwrite errno.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        PlatformLog::Error("Settings: cannot write " + Describe(tmp) + ": " + std::strerror(writeErrno));
        fs::remove(tmp, ec);
        return false;
    }
    // The temporary file stays on disk and the dirty flag stays set; the next Load removes the
    // file.
    if (_beforeRename && !_beforeRename()) {
        PlatformLog::Warning("Settings: save of " + Describe(_file) + " abandoned before the rename");
        return false;
    }
    if (::rename(tmp.c_str(), _file.c_str()) != 0) {
        PlatformLog::Error("Settings: cannot replace " + Describe(_file) + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(folder);
    _dirty = false;
    return true;
}

// Expects an empty map, as emplace would not replace a value already there.
void KeyValueSettings::Load() {
    std::error_code ec;
    const fs::path tmp = TemporaryFile();
    if (fs::exists(tmp, ec)) {
        PlatformLog::Info("Settings: removing " + Describe(tmp) + " left by an interrupted save");
        fs::remove(tmp, ec);
    }
    if (!fs::exists(_file, ec)) return;

    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        PlatformLog::Warning("Settings: cannot open " + Describe(_file) + "; starting empty");
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    in.close();

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(buffer.str());
    } catch (const std::exception& e) {
        SetAside(e.what());
        return;
    }
    if (!doc.is_object()) {
        SetAside("the top level is not an object");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            _values.emplace(key, Value(value.get<std::string>()));
        } else if (value.is_number_integer()) {
            // Non-negative numbers parse as unsigned and are compared as such:
            // 18446744073709551615 read as a signed 64-bit value would turn into -1 and seem to
            // fit. With a 32-bit int, 3000000000 is skipped and -5 is kept.
            const bool fits =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                    : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                PlatformLog::Warning("Settings: skipped key '" + key + "': integer out of range");
                continue;
            }
            _values.emplace(key, Value(static_cast<int>(value.get<std::int64_t>())));
        } else if (value.is_number_float()) {
            // A number beyond a float's range is kept at the float nearest to it, not lost.
            const double number = value.get<double>();
            constexpr double kMax = std::numeric_limits<float>::max();
            // Checked before the cast, because converting a double outside a float's range is
            // undefined; 1e39, for one, is kept as about 3.4e38.
            if (!std::isfinite(number) || number > kMax || number < -kMax) {
                const float kept =
                    number < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
                PlatformLog::Warning("Settings: key '" + key + "': " + value.dump() +
                                     " is beyond a float's range and is kept as " + std::to_string(kept));
                _values.emplace(key, Value(kept));
                continue;
            }
            _values.emplace(key, Value(static_cast<float>(number)));
        } else {
            PlatformLog::Warning("Settings: skipped key '" + key + "': unsupported kind " +
                                 value.type_name());
        }
    }
}

void KeyValueSettings::SetAside(std::string_view reason) {
    std::error_code ec;
    fs::path aside;
    // Renaming onto an existing name would overwrite it, so earlier damaged copies are stepped
    // over: with ".broken-1" present, this one becomes ".broken-2".
    for (int n = 1;; ++n) {
        aside = _file;
        aside += ".broken-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(_file, aside, ec);
    if (ec) {
        PlatformLog::Warning("Settings: " + Describe(_file) + " is damaged (" + std::string(reason) +
                             ") and could not be set aside: " + ec.message() + "; starting empty");
        return;
    }
    PlatformLog::Warning("Settings: " + Describe(_file) + " is damaged (" + std::string(reason) +
                         "); set aside as " + Describe(aside) + ", starting empty");
}

}  // namespace engine
