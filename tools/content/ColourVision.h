#pragma once
// How a picture looks to the three kinds of dichromat, so that a difference can be judged as each
// of them sees it. Full-severity simulations, applied to linear RGB:
// - protanopia and deuteranopia: Viénot, Brettel & Mollon (1999), "Digital video colourmaps for
//   checking the legibility of displays by dichromats": the missing cone's response is replaced by
//   one made of the other two, on the plane through black, white and the blue primary;
// - tritanopia: Brettel, Viénot & Mollon (1997), "Computerized simulation of color appearance for
//   dichromats": two half-planes, anchored at 485 nm and 660 nm, meeting on the neutral axis.

#include <array>
#include <cstdint>
#include <string>

#include "tools/content/Raster.h"

namespace content {

enum class Vision { Normal = 0, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> VISIONS = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                  Vision::Tritanopia};
inline constexpr std::size_t VISION_COUNT = VISIONS.size();
// "normal vision", "protanopia", "deuteranopia", "tritanopia"
const char* VisionName(Vision v);

struct LinearRGB {
    double r = 0, g = 0, b = 0;
};
// The colour a viewer with that vision sees, in linear RGB (clamped to the displayable range).
LinearRGB Simulate(Vision v, LinearRGB c);
// CIELAB of an sRGB colour / of an ARGB32 pixel as seen with that vision.
Lab ToLab(RGB c, Vision v);
Lab PixelToLab(std::uint32_t argb, Vision v);

}  // namespace content
