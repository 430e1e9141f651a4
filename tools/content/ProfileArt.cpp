/*
 * Builds a list of named sprites whose pictures are cairo drawing callbacks, and a table of
 * interface texts in two languages. ProfileSprites only records names, sizes, callbacks and
 * borders; nothing is drawn until someone calls a sprite's paint with a context and a size. The
 * helpers in the unnamed namespace place their shapes as fractions of that width and height, with
 * a few fixed pixel insets. They paint back to front, so the order of the calls decides what
 * covers what. The six settings icons share one plate and one muted look through SettingIcon.
 */
#include "tools/content/ProfileArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/DrawKit.h"

namespace content {

namespace {

// A round knob with a drop and a highlight, like the round buttons.
void Knob(cairo_t* cr, double w, double h, RGB c, bool check) {
    // The drop is drawn first and the face covers most of it. At 96 by 96 the drop spans y 7 to 95
    // (centre 51, radius 44) and the face y 4 to 90 (centre 47, radius 43), which leaves a dark
    // lip at the bottom.
    Circle(cr, w / 2, h / 2 + 3, w / 2 - 4);
    SetColor(cr, Darker(c, 0.35));
    cairo_fill(cr);
    Circle(cr, w / 2, h / 2 - 1, w / 2 - 5);
    Flat(cr, c, 2);
    // The highlight is a circle squashed to 45% of its height. Cairo keeps the current path across
    // cairo_restore, so the oval built under the scale can be filled after the transform is gone.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.32);
    cairo_scale(cr, 1, 0.45);
    Circle(cr, 0, 0, w * 0.28);
    cairo_restore(cr);
    SetColor(cr, Lighter(c, 0.35));
    cairo_fill(cr);
    // Tick and cross share the colour, width and round caps set here, and the single stroke at the
    // end paints whichever path was built. The cross needs its second cairo_move_to, or its two
    // bars would be joined by a line.
    SetColor(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, w * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (check) {
        cairo_move_to(cr, w * 0.3, h * 0.52);
        cairo_line_to(cr, w * 0.45, h * 0.66);
        cairo_line_to(cr, w * 0.7, h * 0.38);
    } else {
        cairo_move_to(cr, w * 0.36, h * 0.36);
        cairo_line_to(cr, w * 0.64, h * 0.64);
        cairo_move_to(cr, w * 0.64, h * 0.36);
        cairo_line_to(cr, w * 0.36, h * 0.64);
    }
    cairo_stroke(cr);
}

// The red stroke across a muted icon.
void Muted(cairo_t* cr, double w, double h) {
    // The slash is stroked twice, wide white and then narrow red. On a 96 px icon the widths are
    // 15.4 and 8.6, so about 3.4 px of white stays on both sides and parts the red from the icon
    // beneath. cairo_stroke clears the path, hence the same line is built again.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, w * 0.16);
    cairo_move_to(cr, w * 0.18, h * 0.18);
    cairo_line_to(cr, w * 0.82, h * 0.82);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xE53935));
    cairo_set_line_width(cr, w * 0.09);
    cairo_move_to(cr, w * 0.18, h * 0.18);
    cairo_line_to(cr, w * 0.82, h * 0.82);
    cairo_stroke(cr);
}

// Draws a cone outlined as one closed polygon, then two sound waves to its right. The waves are
// quarter circles from -45 to 45 degrees around one centre near the cone's mouth; at 96 px their
// radii are 17 and 29.
void Speaker(cairo_t* cr, double w, double h, RGB c) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.14, h * 0.38);
    cairo_line_to(cr, w * 0.3, h * 0.38);
    cairo_line_to(cr, w * 0.52, h * 0.18);
    cairo_line_to(cr, w * 0.52, h * 0.82);
    cairo_line_to(cr, w * 0.3, h * 0.62);
    cairo_line_to(cr, w * 0.14, h * 0.62);
    cairo_close_path(cr);
    Flat(cr, c, 3);
    SetColor(cr, Darker(c, 0.1));
    cairo_set_line_width(cr, w * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double r : {0.18, 0.3}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * 0.54, h * 0.5, w * r, -PI / 4, PI / 4);
        cairo_stroke(cr);
    }
}

// The stems and the top bar are one open path, stroked first in a darker shade. The filled beam
// and the two heads then cover the bar and the lower ends of the stems, so changing the order
// would show the raw line ends.
void Note(cairo_t* cr, double w, double h, RGB c) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.36, h * 0.72);
    cairo_line_to(cr, w * 0.36, h * 0.2);
    cairo_line_to(cr, w * 0.8, h * 0.12);
    cairo_line_to(cr, w * 0.8, h * 0.64);
    SetColor(cr, Darker(c, 0.3));
    cairo_set_line_width(cr, w * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.36, h * 0.2);
    cairo_line_to(cr, w * 0.8, h * 0.12);
    cairo_line_to(cr, w * 0.8, h * 0.26);
    cairo_line_to(cr, w * 0.36, h * 0.34);
    cairo_close_path(cr);
    Flat(cr, c, 2);
    // Each head is a circle stretched 1.25 times sideways, 12 by 9.6 px in radius on a 96 px icon.
    // The transform is undone before Flat paints, so an outline stroked there is not stretched
    // along with the shape.
    for (auto [x, y] : {std::pair{0.26, 0.74}, std::pair{0.7, 0.66}}) {
        cairo_save(cr);
        cairo_translate(cr, w * x, h * y);
        cairo_scale(cr, 1.25, 1);
        Circle(cr, 0, 0, w * 0.1);
        cairo_restore(cr);
        Flat(cr, c, 3);
    }
}

// The body is two mirrored curves that meet at the top centre. The clapper and the top knob are
// painted after it and overlap its edge slightly: the knob reaches down to 0.20 of the height
// while the body starts at 0.18.
void Bell(cairo_t* cr, double w, double h, RGB c) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.18, h * 0.72);
    cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.24, h * 0.2, w * 0.5, h * 0.18);
    cairo_curve_to(cr, w * 0.76, h * 0.2, w * 0.7, h * 0.6, w * 0.82, h * 0.72);
    cairo_close_path(cr);
    Flat(cr, c, 3);
    Circle(cr, w * 0.5, h * 0.8, w * 0.09);
    Flat(cr, Darker(c, 0.15), 2);
    Circle(cr, w * 0.5, h * 0.14, w * 0.06);
    Flat(cr, c, 2);
}

using Icon = void (*)(cairo_t*, double, double, RGB);

// Wraps one of the icon painters above into a 96 by 96 sprite on a rounded plate. When muted, the
// plate and the icon both turn grey, c is ignored, and the red slash goes on last so that it lies
// over the icon.
ProfileSprite SettingIcon(std::string name, Icon draw, RGB c, bool muted) {
    // The painter, colour and flag are captured by value because the callback runs after this
    // function has returned.
    return {std::move(name), 96, 96, [draw, c, muted](cairo_t* cr, double w, double h) {
                RoundRect(cr, 3, 3, w - 6, h - 6, 22);
                Flat(cr, muted ? Hex(0xCFD8DC) : Hex(0xE3F2FD), 3);
                draw(cr, w, h, muted ? Hex(0x90A4AE) : c);
                if (muted) Muted(cr, w, h);
            }};
}

}  // namespace

// Returns the sprites in a fixed order. Entries that give no fifth value keep the border of four
// zeros; the stretchable plates set it. On the square plates below the border is wider than the
// corner, for example 2 px of inset plus a radius of 18 against 28 for input_field.
std::vector<ProfileSprite> ProfileSprites() {
    std::vector<ProfileSprite> s;
    s.push_back(SettingIcon("icon_sounds", Speaker, Hex(0x1E88E5), false));
    s.push_back(SettingIcon("icon_sounds_muted", Speaker, Hex(0x1E88E5), true));
    s.push_back(SettingIcon("icon_music", Note, Hex(0x8E24AA), false));
    s.push_back(SettingIcon("icon_music_muted", Note, Hex(0x8E24AA), true));
    s.push_back(SettingIcon("icon_notifications", Bell, Hex(0xFFB300), false));
    s.push_back(SettingIcon("icon_notifications_muted", Bell, Hex(0xFFB300), true));
    // The radius is half the height of the shape: at 48 px high it is 22 for a body of 44, which
    // makes both ends full half circles.
    s.push_back({"toggle_track",
                 96,
                 48,
                 [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
                     Flat(cr, Hex(0xD7CCC8), 3);
                     RoundRect(cr, 8, h * 0.55, w - 16, h * 0.25, 6);
                     SetColor(cr, Hex(0xBCAAA4));
                     cairo_fill(cr);
                 },
                 {22, 22, 22, 22}});
    // The two knobs differ in mark as well as in colour, so on and off can be told apart without
    // seeing the hue.
    s.push_back({"toggle_knob_on", 96, 96,
                 [](cairo_t* cr, double w, double h) { Knob(cr, w, h, Hex(0x43A047), true); }});
    s.push_back({"toggle_knob_off", 96, 96,
                 [](cairo_t* cr, double w, double h) { Knob(cr, w, h, Hex(0x9E9E9E), false); }});
    // cairo_fill_preserve keeps the path for the outline. The 4 px stroke is centred on an edge 2
    // px inside the sprite, so it runs exactly to the sprite's border and a wider one would be cut
    // off.
    s.push_back({"input_field",
                 96,
                 96,
                 [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 2, 2, w - 4, h - 4, 18);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_fill_preserve(cr);
                     SetColor(cr, Hex(0xBCAAA4));
                     cairo_set_line_width(cr, 4);
                     cairo_stroke(cr);
                     RoundRect(cr, 8, 8, w - 16, 10, 5);
                     SetColor(cr, Hex(0xEFEBE9));
                     cairo_fill(cr);
                 },
                 {28, 28, 28, 28}});
    s.push_back({"input_field_marked",
                 96,
                 96,
                 [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 2, 2, w - 4, h - 4, 24);
                     SetColor(cr, Hex(0xE53935));
                     cairo_fill(cr);
                 },
                 {32, 32, 32, 32}});
    // The darker plate ends at y 94 and the body at y 90 on a 96 px sprite, so 4 px of it show as
    // a lip below.
    s.push_back({"avatar_plate",
                 96,
                 96,
                 [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 2, 4, w - 4, h - 6, 26);
                     SetColor(cr, Hex(0xC77C02));
                     cairo_fill(cr);
                     RoundRect(cr, 2, 2, w - 4, h - 8, 26);
                     Flat(cr, Hex(0xFFCA28), 3);
                     RoundRect(cr, 10, 8, w - 20, h * 0.3, 14);
                     SetColor(cr, Hex(0xFFE082));
                     cairo_fill(cr);
                 },
                 {34, 34, 34, 34}});
    // The pencil is drawn upright around the origin and turned as a whole. With y pointing down, a
    // positive quarter of PI turns clockwise, which swings the tip from straight below to the
    // lower left.
    s.push_back({"icon_edit", 72, 72, [](cairo_t* cr, double w, double h) {
                     cairo_save(cr);
                     cairo_translate(cr, w / 2, h / 2);
                     cairo_rotate(cr, PI / 4);
                     RoundRect(cr, -w * 0.12, -h * 0.4, w * 0.24, h * 0.6, 4);
                     Flat(cr, Hex(0xFFFFFF), 3);
                     cairo_move_to(cr, -w * 0.12, h * 0.22);
                     cairo_line_to(cr, 0, h * 0.42);
                     cairo_line_to(cr, w * 0.12, h * 0.22);
                     cairo_close_path(cr);
                     Flat(cr, Hex(0xFFCC80), 2);
                     cairo_restore(cr);
                 }});
    // Four curves run from the bottom point over the left lobe to the notch at 0.3 of the height,
    // then back over the right lobe as a mirror image. A change to one side's control points needs
    // the mirrored change (x becomes 1 - x) on the other.
    s.push_back({"icon_heart", 128, 128, [](cairo_t* cr, double w, double h) {
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     cairo_move_to(cr, w / 2, h * 0.86);
                     cairo_curve_to(cr, w * 0.1, h * 0.6, w * 0.02, h * 0.3, w * 0.26, h * 0.18);
                     cairo_curve_to(cr, w * 0.4, h * 0.12, w * 0.48, h * 0.22, w / 2, h * 0.3);
                     cairo_curve_to(cr, w * 0.52, h * 0.22, w * 0.6, h * 0.12, w * 0.74, h * 0.18);
                     cairo_curve_to(cr, w * 0.98, h * 0.3, w * 0.9, h * 0.6, w / 2, h * 0.86);
                     cairo_close_path(cr);
                     Flat(cr, Hex(0xEC407A), 5);
                     cairo_save(cr);
                     cairo_translate(cr, w * 0.3, h * 0.32);
                     cairo_rotate(cr, -0.6);
                     cairo_scale(cr, 1, 0.55);
                     Circle(cr, 0, 0, w * 0.09);
                     cairo_restore(cr);
                     SetColor(cr, Hex(0xF8BBD0));
                     cairo_fill(cr);
                 }});
    // The last point lies inside the line between its neighbours, which cuts the notch that makes
    // the triangle read as a paper plane.
    s.push_back({"icon_send", 72, 72, [](cairo_t* cr, double w, double h) {
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     cairo_move_to(cr, w * 0.12, h * 0.46);
                     cairo_line_to(cr, w * 0.88, h * 0.14);
                     cairo_line_to(cr, w * 0.6, h * 0.88);
                     cairo_line_to(cr, w * 0.46, h * 0.56);
                     cairo_close_path(cr);
                     Flat(cr, Hex(0xFFFFFF), 3);
                 }});
    s.push_back({"icon_video", 128, 128, [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 6, h * 0.18, w - 12, h * 0.64, 16);
                     Flat(cr, Hex(0x7E57C2), 5);
                     cairo_move_to(cr, w * 0.4, h * 0.34);
                     cairo_line_to(cr, w * 0.66, h * 0.5);
                     cairo_line_to(cr, w * 0.4, h * 0.66);
                     cairo_close_path(cr);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_fill(cr);
                 }});
    return s;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The columns are told apart by position only, so a new row must keep the order key,
// English, Russian.
const std::vector<std::array<const char*, 3>>& ProfileTexts() {
    static const std::vector<std::array<const char*, 3>> texts = {
        {"feedback_label", "Write to us", "Напиши нам"},
        {"language_label", "Language", "Язык"},
        {"change_avatar_label", "Your avatar", "Твой аватар"},
        {"nickname_label", "Your name", "Твоё имя"},
        {"save_label", "Save", "Сохранить"},
        {"rate_us_label", "Rate us", "Оцени нас"},
        {"send_label", "Send", "Отправить"},
        {"thanks_label", "Thank you!", "Спасибо!"},
        {"feedback_hint", "Your message", "Твоё сообщение"},
        {"feedback_description", "Found a bug or have an idea? Tell us!",
         "Нашёл ошибку или есть идея? Расскажи!"},
        {"email_label", "Your e-mail", "Твой e-mail"},
        {"email_hint", "name@example.com", "name@example.com"},
        {"feedback_thanks", "Thank you! We read every message.", "Спасибо! Мы читаем каждое письмо."},
        {"ads_title", "Free coins", "Бесплатные монеты"},
        {"ads_description", "Watch a short video to the end and get coins!",
         "Посмотри короткое видео до конца и получи монеты!"},
    };
    return texts;
}

}  // namespace content
