/*
 * Converts between PNG bytes and 32-bit ARGB pixel buffers through SDL surfaces. Decoding loads
 * whatever format the bytes hold, converts it to ARGB8888 and copies it out row by row; encoding
 * wraps the caller's pixels in a surface and saves that. Each SDL surface is freed before its
 * function returns.
 */
#include "engine/render/Png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/files/Files.h"
#include "engine/log/PlatformLog.h"

namespace engine {

namespace {
// The static's initialiser runs on the first call only, so both directions can call this every
// time.
void EnsureImageInit() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG);
        return true;
    }();
    (void)once;
}
}  // namespace

std::optional<PixelBuffer> DecodePng(std::span<const std::uint8_t> bytes, std::string_view nameForLog) {
    EnsureImageInit();
    if (bytes.empty()) {
        PlatformLog::Error("Cannot decode image " + std::string(nameForLog) + ": no data");
        return std::nullopt;
    }
    // The stream reads the caller's bytes in place; the 1 makes IMG_Load_RW close it, even when
    // loading fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        PlatformLog::Error("Cannot decode image " + std::string(nameForLog) + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        PlatformLog::Error("Cannot convert image " + std::string(nameForLog) + ": " + SDL_GetError());
        return std::nullopt;
    }
    PixelBuffer out(argb->w, argb->h);
    SDL_LockSurface(argb);
    // Rows are copied singly because a surface's pitch may exceed width * 4, while the buffer is
    // written without padding.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&out.At(0, y), static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<std::size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

bool WritePng(const PixelBuffer& pixels, const std::filesystem::path& path) {
    EnsureImageInit();
    if (pixels.Empty()) {
        PlatformLog::Error("Cannot write " + path.string() + ": empty image");
        return false;
    }
    std::error_code ec;
    // An error here is not reported by itself: if the folder is still absent, the save below fails
    // and logs.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The surface borrows the pixels without copying, so freeing it leaves the buffer intact.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.argb.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        PlatformLog::Error("Cannot write " + path.string() + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) PlatformLog::Error("Cannot write " + path.string() + ": " + IMG_GetError());
    return ok;
}

std::optional<std::vector<std::uint8_t>> ReadFileOrLog(const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) PlatformLog::Error("File not found: " + path.string());
    return bytes;
}

}  // namespace engine
