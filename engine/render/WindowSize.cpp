/*
 * Chooses the size a window opens at and converts sizes to and from text such as "540x960". A
 * remembered size wins if it is usable and fits a known display; otherwise a default shape is
 * used, shrunk to a share of the display when that is known.
 */
#include "engine/render/WindowSize.h"

#include <algorithm>
#include <charconv>

namespace engine::WindowSize {

namespace {

bool Usable(OutputSize size) {
    return size.width >= MIN_SIDE && size.height >= MIN_SIDE;
}

// `shape` scaled down (never up) to fit within `room`.
OutputSize FitWithin(OutputSize shape, float roomWidth, float roomHeight) {
    // One factor for both sides keeps the proportions; the 1.0f leaves a shape smaller than the
    // room unscaled.
    const float scale = std::min(
        {1.0f, roomWidth / static_cast<float>(shape.width), roomHeight / static_cast<float>(shape.height)});
    return {static_cast<int>(static_cast<float>(shape.width) * scale),
            static_cast<int>(static_cast<float>(shape.height) * scale)};
}

}  // namespace

OutputSize Opening(std::optional<OutputSize> display, std::optional<OutputSize> remembered) {
    const bool known = display && Usable(*display);
    // With no usable display there is nothing to compare against, so a usable remembered size is
    // taken as it is.
    if (remembered && Usable(*remembered) &&
        (!known || (remembered->width <= display->width && remembered->height <= display->height)))
        return *remembered;
    if (!known) return PORTRAIT;
    const float roomWidth = static_cast<float>(display->width) * DISPLAY_SHARE;
    const float roomHeight = static_cast<float>(display->height) * DISPLAY_SHARE;
    // A square display gets the portrait shape.
    const OutputSize shape = display->width > display->height ? LANDSCAPE : PORTRAIT;
    return FitWithin(shape, roomWidth, roomHeight);
}

std::optional<OutputSize> ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    OutputSize size;
    const char* end = text.data() + x;
    auto [p1, e1] = std::from_chars(text.data(), end, size.width);
    if (e1 != std::errc() || p1 != end) return std::nullopt;
    const char* last = text.data() + text.size();
    auto [p2, e2] = std::from_chars(end + 1, last, size.height);
    // Parsing stops at the first non-digit, so "540x960px" ends before "last" and is refused; "-5"
    // parses, hence the check against 1.
    if (e2 != std::errc() || p2 != last || size.width < 1 || size.height < 1) return std::nullopt;
    return size;
}

std::string FormatSize(OutputSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace engine::WindowSize
