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

void Fill(cairo_t* cr, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.36, 0.25, 0.22);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A paper sheet with three ticked lines.
void QuestsIcon(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w * 0.2, h * 0.1, w * 0.6, h * 0.8);
    Fill(cr, 1, 0.97, 0.88);
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.3 + i * 0.2);
        cairo_move_to(cr, w * 0.3, y);
        cairo_line_to(cr, w * 0.36, y + h * 0.05);
        cairo_line_to(cr, w * 0.45, y - h * 0.05);
        cairo_set_source_rgb(cr, 0.26, 0.63, 0.28);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.52, y);
        cairo_line_to(cr, w * 0.72, y);
        cairo_set_source_rgb(cr, 0.36, 0.25, 0.22);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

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
        {"icon_quests", QuestsIcon},
    };
    return icons;
}

}  // namespace content
