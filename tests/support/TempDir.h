#pragma once
// A temporary folder of one fixture's own: made unique (mkdtemp) under the system's temporary
// folder (TMPDIR when set) and removed with everything in it when the object goes. Two runs of the
// suite on one machine, or two fixtures of one run, never share a folder, so neither can see or
// delete what the other writes. Declare it before the members that write into it, so it goes last.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace test {

class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "dovetide") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "cannot create a folder like " + pattern);
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

  private:
    std::filesystem::path _path;
};

}  // namespace test
