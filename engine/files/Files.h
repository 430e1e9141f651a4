#pragma once
// Whole-file reads and writes of bytes, shared by the modules that load and cache assets.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// The file's bytes, or nothing when it cannot be opened or read (callers log what it was for).
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path);
// Creates the parent folders; false when the file cannot be written whole.
bool WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace engine
