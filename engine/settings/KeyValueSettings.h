#pragma once
// The device's key-value settings: integers, floats and strings by key, kept in memory and written
// to one JSON file in the data folder by Save().
//
// - Each key holds one value of one kind. Reading a key as another kind than it holds (an integer
//   key read as a string) gives the default, as does a missing key. Setting a key replaces its
//   value and kind.
// - Save() writes the whole set atomically: a temporary file beside the target, written, flushed
//   and synced, then renamed over the target (and the folder synced). A crash at any point leaves
//   either the old file or the new one, never a half-written one. A failed save is logged, returns
//   false and keeps the values in memory (a later Save tries again).
// - Loading (the constructor or Reload) reads the file when there is one. A file that cannot be
//   parsed, or whose top level is not an object, is set aside as "<name>.broken-N" (the first free
//   N from 1) with a warning, and the settings start empty. Entries of kinds the settings do not
//   hold (arrays, objects, booleans, null) are skipped with a warning, and so are integers beyond
//   an int's range; a number beyond a float's range is kept as the largest float of its sign,
//   with a warning. A temporary file left by an interrupted save is removed. SetFloat refuses a
//   value that is not finite (a warning; the key keeps what it held).
// - The destructor saves when there are unsaved changes.
// - Main thread only: not thread-safe.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueSettings {
  public:
    // Loads `file` when it exists; its folder is created on the first save.
    explicit KeyValueSettings(std::filesystem::path file);
    ~KeyValueSettings();
    KeyValueSettings(const KeyValueSettings&) = delete;
    KeyValueSettings& operator=(const KeyValueSettings&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the settings out (see above). Returns false on failure.
    bool Save();
    // Drops the values in memory and reads the file again.
    void Reload();

    bool HasUnsavedChanges() const { return _dirty; }
    std::size_t Count() const { return _values.size(); }
    const std::filesystem::path& File() const { return _file; }
    std::filesystem::path TemporaryFile() const;

    // For tests: called after the temporary file is complete and synced, just before the rename.
    // Returning false abandons the save there, as a crash at that moment would.
    void SetBeforeRenameHookForTest(std::function<bool()> hook) { _beforeRename = std::move(hook); }

  private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void SetAside(std::string_view reason);

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    std::function<bool()> _beforeRename;
};

}  // namespace engine
