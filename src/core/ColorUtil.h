#pragma once
#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Graphic.h"

class ColorUtil {
  public:
    // The same colour with the given alpha.
    static engine::Color SetAlpha(engine::Color color, float alpha) { return color.WithAlpha(alpha); }
    // Sets the alpha of a drawn widget's colour, keeping red, green and blue; nothing for null.
    static void SetAlpha(engine::Graphic* graphic, float alpha) {
        if (graphic) graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
    }
    // Parses "#RRGGBB" or "#RRGGBBAA" into `color`. Returns false (and leaves `color` alone) for any
    // other text.
    static bool FromHex(engine::Color& color, std::string_view hex);
};
