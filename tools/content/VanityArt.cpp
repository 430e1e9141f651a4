#include "tools/content/VanityArt.h"

#include "tools/content/EstateArt.h"

namespace content {

const std::vector<std::array<const char*, 3>>& VanityTexts() {
    static const std::vector<std::array<const char*, 3>> texts = {
        {"estate_label", "Estate", "Поместье"},
        {"vanity_max_level", "Fully upgraded!", "Улучшено полностью!"},
    };
    return texts;
}

namespace {

// The house of the second grade, as the estate's sign.
void EstateIcon(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w * 0.04, h * 0.06);
    DrawVanityGrade(cr, w * 0.92, h * 0.88, 1, 2);
    cairo_restore(cr);
}

}  // namespace

const std::vector<std::pair<std::string, VanityIconPainter>>& VanityIcons() {
    static const std::vector<std::pair<std::string, VanityIconPainter>> icons = {
        {"icon_estate", EstateIcon},
    };
    return icons;
}

}  // namespace content
