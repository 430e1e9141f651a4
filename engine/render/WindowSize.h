#pragma once
// The size a client window opens at when the command line names none.
//
// - A size the player left the window at last time (remembered) wins, as long as it is at least
//   MIN_SIDE on each side and, when the display is known, fits on it.
// - Otherwise a landscape display (wider than tall) gets a landscape window: LANDSCAPE (1280 x 720)
//   when it takes at most 80 % of the display on both sides, else 80 % of the display at that shape.
// - Otherwise, or with no display known, the portrait PORTRAIT (540 x 960), shrunk to 80 % of the
//   display's height (at the same shape) when the display is lower than that.
//
// Sizes are written "WIDTHxHEIGHT" in the settings (ParseSize refuses anything else).

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace engine::WindowSize {

inline constexpr OutputSize PORTRAIT{540, 960};
inline constexpr OutputSize LANDSCAPE{1280, 720};
inline constexpr float DISPLAY_SHARE = 0.8f;
inline constexpr int MIN_SIDE = 200;
// The settings key of the remembered size.
inline constexpr const char* SETTING = "window_size";

OutputSize Opening(std::optional<OutputSize> display, std::optional<OutputSize> remembered);
std::optional<OutputSize> ParseSize(std::string_view text);
std::string FormatSize(OutputSize size);

}  // namespace engine::WindowSize
