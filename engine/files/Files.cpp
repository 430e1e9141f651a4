/*
 * Reads and writes whole files through binary streams, reporting stream failures by the return
 * value.
 */
#include "engine/files/Files.h"

#include <fstream>

namespace engine {

std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    Bytes bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and returns an empty vector, which differs from nullopt.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the open below fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
