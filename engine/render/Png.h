#pragma once
// PNG decoding and encoding (SDL_image). Failures are logged with the name given and return
// nullopt / false.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

std::optional<PixelBuffer> DecodePng(std::span<const std::uint8_t> bytes, std::string_view nameForLog);
bool WritePng(const PixelBuffer& pixels, const std::filesystem::path& path);
// Reads a whole file; nullopt (logged as not found) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileOrLog(const std::filesystem::path& path);

}  // namespace engine
