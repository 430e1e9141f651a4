#include "tools/content/Scene.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double PI = 3.14159265358979323846;

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void FillStroke(cairo_t* cr, RGB fill, double lineWidth) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(fill, 0.45));
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

const std::vector<RGB> kWalls = {Hex(0xF2E2C4), Hex(0xF5C6A5), Hex(0xC9E4F2), Hex(0xFFF1A8),
                                 Hex(0xE8D1F2), Hex(0xD7EFC8), Hex(0xFFFFFF), Hex(0xE9B98C)};
const std::vector<RGB> kRoofs = {Hex(0xC0392B), Hex(0x8E4A2F), Hex(0x2E5E8C),
                                 Hex(0x4E7A33), Hex(0x6B3F6F), Hex(0xD35400)};
const std::vector<RGB> kDoors = {Hex(0x7A4A22), Hex(0x2F6690), Hex(0xB03A2E), Hex(0x3C7D3A), Hex(0xE0A100)};
const std::vector<RGB> kGreens = {Hex(0x3E9B3A), Hex(0x5DB346), Hex(0x2E7D32), Hex(0x7BC043), Hex(0x1F6E43)};
const std::vector<RGB> kBright = {Hex(0xE53935), Hex(0xFDD835), Hex(0x8E24AA), Hex(0xFF7043),
                                  Hex(0x1E88E5), Hex(0xF48FB1), Hex(0xFFFFFF), Hex(0x26C6DA)};
const std::vector<RGB> kCars = {Hex(0xD32F2F), Hex(0x1976D2), Hex(0xFBC02D), Hex(0x388E3C),
                                Hex(0xF57C00), Hex(0x7B1FA2), Hex(0xECEFF1)};

void DrawHouse(cairo_t* cr, const Element& e, bool night) {
    double w = 170, h = 120;
    double x0 = -w / 2, y0 = -h;
    // chimney behind the roof
    if (e.parts & 1) {
        cairo_rectangle(cr, w * 0.18, y0 - 78, 24, 60);
        FillStroke(cr, Hex(0x9E5B45), 3);
        cairo_rectangle(cr, w * 0.18 - 4, y0 - 84, 32, 10);
        FillStroke(cr, Hex(0x6D4C41), 3);
    }
    cairo_rectangle(cr, x0, y0, w, h);
    FillStroke(cr, e.colors[0], 3);
    // roof
    cairo_move_to(cr, x0 - 18, y0 + 2);
    cairo_line_to(cr, 0, y0 - 78 - (e.variant == 1 ? 20 : 0));
    cairo_line_to(cr, -x0 + 18, y0 + 2);
    cairo_close_path(cr);
    FillStroke(cr, e.colors[1], 3);
    // door
    if (e.parts & 2) {
        RoundRect(cr, -20, -62, 40, 62, 10);
        FillStroke(cr, e.colors[2], 3);
        SetColor(cr, Hex(0xFFD54F));
        Circle(cr, 11, -30, 3.5);
        cairo_fill(cr);
    }
    // windows
    RGB glass = night ? Hex(0xFFE082) : e.colors[3];
    for (int i = 0; i < 2; ++i) {
        if (!(e.parts & (4u << i))) continue;
        double cx = i == 0 ? -52 : 52, cy = -72;
        if (e.variant == 2) {
            Circle(cr, cx, cy, 19);
        } else {
            cairo_rectangle(cr, cx - 19, cy - 19, 38, 38);
        }
        FillStroke(cr, glass, 3);
        SetColor(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, cx, cy - 18);
        cairo_line_to(cr, cx, cy + 18);
        cairo_move_to(cr, cx - 18, cy);
        cairo_line_to(cr, cx + 18, cy);
        cairo_stroke(cr);
    }
    // attic window
    if (e.parts & 16) {
        Circle(cr, 0, y0 - 30, 12);
        FillStroke(cr, glass, 3);
    }
}

void DrawTree(cairo_t* cr, const Element& e) {
    cairo_rectangle(cr, -11, -70, 22, 70);
    FillStroke(cr, e.colors[1], 3);
    if (e.variant == 1) {
        for (int i = 0; i < 3; ++i) {
            double base = -50 - i * 45, half = 62 - i * 14;
            cairo_move_to(cr, -half, base);
            cairo_line_to(cr, 0, base - 80);
            cairo_line_to(cr, half, base);
            cairo_close_path(cr);
            FillStroke(cr, Darker(e.colors[0], 0.1 * i), 3);
        }
    } else {
        Circle(cr, -34, -108, 40);
        Circle(cr, 34, -108, 40);
        Circle(cr, 0, -145, 48);
        Circle(cr, 0, -100, 42);
        FillStroke(cr, e.colors[0], 3);
        SetColor(cr, Lighter(e.colors[0], 0.25));
        Circle(cr, -14, -160, 16);
        cairo_fill(cr);
    }
    if (e.parts & 1) {
        const double pts[5][2] = {{-40, -110}, {22, -150}, {38, -100}, {-8, -125}, {-20, -160}};
        for (auto& p : pts) {
            Circle(cr, p[0] * (e.variant == 1 ? 0.6 : 1), p[1] + (e.variant == 1 ? 10 : 0), 8);
            FillStroke(cr, e.colors[2], 2);
        }
    }
}

void DrawBush(cairo_t* cr, const Element& e) {
    Circle(cr, -30, -26, 28);
    Circle(cr, 30, -26, 28);
    Circle(cr, 0, -42, 34);
    FillStroke(cr, e.colors[0], 3);
    if (e.parts & 1) {
        const double pts[4][2] = {{-30, -30}, {8, -52}, {30, -24}, {-6, -22}};
        for (auto& p : pts) {
            Circle(cr, p[0], p[1], 6);
            FillStroke(cr, e.colors[1], 2);
        }
    }
}

void DrawFlower(cairo_t* cr, const Element& e) {
    SetColor(cr, Hex(0x2E7D32));
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -42);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -14);
    cairo_curve_to(cr, 10, -24, 20, -20, 22, -14);
    cairo_curve_to(cr, 14, -10, 6, -10, 0, -14);
    SetColor(cr, Hex(0x43A047));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * PI / 3;
        Circle(cr, std::cos(a) * 13, -52 + std::sin(a) * 13, 10);
    }
    FillStroke(cr, e.colors[0], 2);
    Circle(cr, 0, -52, 8);
    FillStroke(cr, e.colors[1], 2);
}

void DrawFence(cairo_t* cr, const Element& e) {
    int posts = 6;
    double spacing = 34;
    double x0 = -spacing * (posts - 1) / 2;
    SetColor(cr, e.colors[0]);
    cairo_rectangle(cr, x0 - 10, -48, spacing * (posts - 1) + 20, 10);
    cairo_rectangle(cr, x0 - 10, -24, spacing * (posts - 1) + 20, 10);
    FillStroke(cr, e.colors[0], 2);
    for (int i = 0; i < posts; ++i) {
        if (!(e.parts & (1u << i))) continue;
        double px = x0 + i * spacing;
        cairo_move_to(cr, px - 9, 0);
        cairo_line_to(cr, px - 9, -58);
        cairo_line_to(cr, px, -68);
        cairo_line_to(cr, px + 9, -58);
        cairo_line_to(cr, px + 9, 0);
        cairo_close_path(cr);
        FillStroke(cr, e.colors[0], 2);
    }
}

void DrawSheep(cairo_t* cr, const Element& e) {
    SetColor(cr, Hex(0x37474F));
    for (double lx : {-22.0, -8.0, 12.0, 24.0}) {
        cairo_rectangle(cr, lx - 4, -22, 8, 22);
        cairo_fill(cr);
    }
    for (int i = 0; i < 7; ++i) {
        double a = i * 2 * PI / 7;
        Circle(cr, std::cos(a) * 26, -42 + std::sin(a) * 14, 15);
    }
    Circle(cr, 0, -42, 24);
    FillStroke(cr, e.colors[0], 2.5);
    cairo_save(cr);
    cairo_translate(cr, 38, -50);
    cairo_scale(cr, 1, 1.25);
    Circle(cr, 0, 0, 12);
    cairo_restore(cr);
    FillStroke(cr, e.colors[1], 2.5);
    SetColor(cr, Hex(0xFFFFFF));
    Circle(cr, 42, -54, 3.5);
    cairo_fill(cr);
}

void DrawCat(cairo_t* cr, const Element& e) {
    cairo_save(cr);
    cairo_translate(cr, 0, -26);
    cairo_scale(cr, 1.5, 1);
    Circle(cr, 0, 0, 24);
    cairo_restore(cr);
    FillStroke(cr, e.colors[0], 2.5);
    // tail
    SetColor(cr, Darker(e.colors[0], 0.45));
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -34, -30);
    cairo_curve_to(cr, -60, -40, -50, -80, -40, -74);
    cairo_stroke(cr);
    SetColor(cr, e.colors[0]);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, -34, -30);
    cairo_curve_to(cr, -60, -40, -50, -80, -40, -74);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // head with ears
    cairo_move_to(cr, 16, -58);
    cairo_line_to(cr, 22, -82);
    cairo_line_to(cr, 32, -64);
    cairo_line_to(cr, 44, -82);
    cairo_line_to(cr, 50, -58);
    cairo_close_path(cr);
    FillStroke(cr, e.colors[0], 2.5);
    Circle(cr, 33, -52, 19);
    FillStroke(cr, e.colors[0], 2.5);
    SetColor(cr, e.colors[1]);
    Circle(cr, 26, -55, 4);
    Circle(cr, 40, -55, 4);
    cairo_fill(cr);
}

void DrawCar(cairo_t* cr, const Element& e) {
    bool truck = e.variant == 1;
    if (truck) {
        RoundRect(cr, -90, -80, 110, 56, 6);
        FillStroke(cr, Lighter(e.colors[0], 0.55), 3);
        RoundRect(cr, 20, -70, 60, 46, 10);
        FillStroke(cr, e.colors[0], 3);
        RoundRect(cr, 40, -64, 30, 20, 4);
        FillStroke(cr, e.colors[1], 2);
    } else {
        cairo_move_to(cr, -50, -48);
        cairo_line_to(cr, -30, -80);
        cairo_line_to(cr, 30, -80);
        cairo_line_to(cr, 52, -48);
        cairo_close_path(cr);
        FillStroke(cr, e.colors[0], 3);
        cairo_move_to(cr, -38, -50);
        cairo_line_to(cr, -24, -72);
        cairo_line_to(cr, -4, -72);
        cairo_line_to(cr, -4, -50);
        cairo_close_path(cr);
        cairo_move_to(cr, 4, -50);
        cairo_line_to(cr, 4, -72);
        cairo_line_to(cr, 25, -72);
        cairo_line_to(cr, 40, -50);
        cairo_close_path(cr);
        FillStroke(cr, e.colors[1], 2);
        RoundRect(cr, -80, -52, 160, 32, 12);
        FillStroke(cr, e.colors[0], 3);
        SetColor(cr, Hex(0xFFF59D));
        Circle(cr, 72, -40, 5);
        cairo_fill(cr);
    }
    for (double wx : {-50.0, 50.0}) {
        Circle(cr, wx, -18, 17);
        FillStroke(cr, Hex(0x263238), 2);
        Circle(cr, wx, -18, 7);
        SetColor(cr, Hex(0xB0BEC5));
        cairo_fill(cr);
    }
}

void DrawBird(cairo_t* cr, const Element& e) {
    SetColor(cr, e.colors[0]);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -26, -8);
    cairo_curve_to(cr, -16, -18, -6, -14, 0, 0);
    cairo_curve_to(cr, 6, -14, 16, -18, 26, -8);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void DrawBalloon(cairo_t* cr, const Element& e) {
    SetColor(cr, Hex(0x5D4037));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, -8, 50, 8, 60, 0, 80);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_scale(cr, 1, 1.2);
    Circle(cr, 0, 0, 24);
    cairo_restore(cr);
    FillStroke(cr, e.colors[0], 2.5);
    SetColor(cr, Lighter(e.colors[0], 0.5));
    Circle(cr, -8, -10, 6);
    cairo_fill(cr);
}

void DrawCloud(cairo_t* cr, const Element& e, bool night) {
    RGB c = night ? Hex(0x9FA8DA) : e.colors[0];
    Circle(cr, -40, 0, 26);
    Circle(cr, 40, 4, 22);
    Circle(cr, -8, -16, 34);
    Circle(cr, 22, -8, 28);
    cairo_rectangle(cr, -40, 0, 80, 26);
    SetColor(cr, c);
    cairo_fill(cr);
}

void DrawSun(cairo_t* cr, const Element& e) {
    SetColor(cr, e.colors[0], 0.35);
    Circle(cr, 0, 0, 62);
    cairo_fill(cr);
    SetColor(cr, e.colors[0]);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    int rays = e.variant == 1 ? 8 : 12;
    for (int i = 0; i < rays; ++i) {
        double a = i * 2 * PI / rays;
        cairo_move_to(cr, std::cos(a) * 54, std::sin(a) * 54);
        cairo_line_to(cr, std::cos(a) * 72, std::sin(a) * 72);
    }
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Circle(cr, 0, 0, 44);
    SetColor(cr, e.colors[0]);
    cairo_fill(cr);
}

void DrawMoon(cairo_t* cr, const Element& e) {
    SetColor(cr, e.colors[0], 0.2);
    Circle(cr, 0, 0, 62);
    cairo_fill(cr);
    cairo_push_group(cr);
    Circle(cr, 0, 0, 42);
    SetColor(cr, e.colors[0]);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, 22, -14, 36);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void DrawHill(cairo_t* cr, const Element& e, int width) {
    cairo_move_to(cr, -width, 400);
    cairo_curve_to(cr, -width * 0.4, -e.scale * 40, width * 0.4, -e.scale * 40, width, 400);
    cairo_close_path(cr);
    SetColor(cr, e.colors[0]);
    cairo_fill(cr);
}

}  // namespace

int PartCount(ElementKind kind) {
    switch (kind) {
        case ElementKind::House:
            return 5;
        case ElementKind::Tree:
        case ElementKind::Bush:
            return 1;
        case ElementKind::Fence:
            return 6;
        default:
            return 0;
    }
}

int ColorSlots(ElementKind kind) {
    switch (kind) {
        case ElementKind::House:
            return 3;  // walls, roof, door
        case ElementKind::Tree:
            return 1;
        case ElementKind::Bush:
        case ElementKind::Flower:
        case ElementKind::Fence:
        case ElementKind::Sheep:
        case ElementKind::Cat:
        case ElementKind::Car:
        case ElementKind::Balloon:
        case ElementKind::Bird:
            return 1;
        default:
            return 0;
    }
}

std::string KindName(ElementKind kind) {
    static const char* names[] = {"sky",    "sun",   "moon",  "cloud", "hill", "house", "tree",   "bush",
                                  "flower", "fence", "sheep", "cat",   "car",  "bird",  "balloon"};
    return names[static_cast<int>(kind)];
}

const std::vector<RGB>& Palette() {
    return kBright;
}

void DrawElement(cairo_t* cr, const Element& e, bool night) {
    if (!e.present) return;
    cairo_save(cr);
    cairo_translate(cr, e.x, e.y);
    cairo_scale(cr, e.flip ? -e.scale : e.scale, e.scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (e.kind) {
        case ElementKind::Sun:
            DrawSun(cr, e);
            break;
        case ElementKind::Moon:
            DrawMoon(cr, e);
            break;
        case ElementKind::Cloud:
            DrawCloud(cr, e, night);
            break;
        case ElementKind::House:
            DrawHouse(cr, e, night);
            break;
        case ElementKind::Tree:
            DrawTree(cr, e);
            break;
        case ElementKind::Bush:
            DrawBush(cr, e);
            break;
        case ElementKind::Flower:
            DrawFlower(cr, e);
            break;
        case ElementKind::Fence:
            DrawFence(cr, e);
            break;
        case ElementKind::Sheep:
            DrawSheep(cr, e);
            break;
        case ElementKind::Cat:
            DrawCat(cr, e);
            break;
        case ElementKind::Car:
            DrawCar(cr, e);
            break;
        case ElementKind::Bird:
            DrawBird(cr, e);
            break;
        case ElementKind::Balloon:
            DrawBalloon(cr, e);
            break;
        case ElementKind::Sky:
        case ElementKind::Hill:
            break;
    }
    cairo_restore(cr);
    if (e.kind == ElementKind::Hill) {
        cairo_save(cr);
        cairo_translate(cr, e.x, e.y);
        DrawHill(cr, e, 700);
        cairo_restore(cr);
    }
}

void DrawScene(cairo_t* cr, const Scene& scene) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, scene.height * 0.6);
    if (scene.night) {
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.07, 0.22);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.22, 0.25, 0.50);
    } else {
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.66, 0.93);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.74, 0.89, 0.98);
    }
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (const auto& e : scene.elements) DrawElement(cr, e, scene.night);
}

Surface RenderScene(const Scene& scene) {
    Surface s = MakeSurface(scene.width, scene.height);
    cairo_t* cr = cairo_create(s.get());
    DrawScene(cr, scene);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

Element MakeSmallElement(Rng& rng, double x, double y, bool skyPlace) {
    Element e;
    e.x = x;
    e.y = y;
    if (skyPlace) {
        e.kind = rng.Chance(0.5) ? ElementKind::Bird : ElementKind::Balloon;
        e.colors[0] = e.kind == ElementKind::Bird ? Hex(0x263238) : rng.Pick(kBright);
        e.scale = rng.Uniform(0.9, 1.2);
    } else {
        int pick = rng.Int(0, 2);
        e.kind = pick == 0 ? ElementKind::Flower : pick == 1 ? ElementKind::Bush : ElementKind::Cat;
        if (e.kind == ElementKind::Flower) {
            e.colors[0] = rng.Pick(kBright);
            e.colors[1] = Hex(0xFFB300);
            e.scale = rng.Uniform(1.0, 1.3);
        } else if (e.kind == ElementKind::Bush) {
            e.colors[0] = rng.Pick(kGreens);
            e.colors[1] = Hex(0xD81B60);
            e.scale = rng.Uniform(0.7, 0.9);
        } else {
            e.colors[0] =
                rng.Pick(std::vector<RGB>{Hex(0xFF9800), Hex(0x424242), Hex(0xFFFFFF), Hex(0x8D6E63)});
            e.colors[1] = Hex(0x1B5E20);
            e.scale = rng.Uniform(0.8, 1.0);
            e.flip = rng.Chance(0.5);
        }
    }
    return e;
}

Scene GenerateScene(Rng& rng, int width, int height) {
    Scene scene;
    scene.width = width;
    scene.height = height;
    scene.night = rng.Chance(0.2);
    auto& els = scene.elements;

    Element sun;
    sun.kind = scene.night ? ElementKind::Moon : ElementKind::Sun;
    sun.x = rng.Uniform(90, width - 90);
    sun.y = rng.Uniform(80, 130);
    sun.scale = rng.Uniform(0.9, 1.1);
    sun.variant = rng.Int(0, 1);
    sun.colors[0] = scene.night ? Hex(0xFFF9C4) : Hex(0xFFCA28);
    els.push_back(sun);

    int clouds = rng.Int(2, 4);
    for (int i = 0; i < clouds; ++i) {
        Element c;
        c.kind = ElementKind::Cloud;
        c.x = (i + 0.5) * width / clouds + rng.Uniform(-60, 60);
        c.y = rng.Uniform(70, 190);
        c.scale = rng.Uniform(0.8, 1.3);
        c.colors[0] = Hex(0xFFFFFF);
        els.push_back(c);
    }
    int birds = rng.Int(0, 2);
    for (int i = 0; i < birds; ++i) {
        Element b = MakeSmallElement(rng, rng.Uniform(80, width - 80), rng.Uniform(60, 220), true);
        els.push_back(b);
    }

    // hills, far to near
    double horizon = height * rng.Uniform(0.42, 0.5);
    const std::vector<RGB> hillsFar = {Hex(0x9CCC65), Hex(0xAED581), Hex(0x8BC34A)};
    const std::vector<RGB> hillsNear = {Hex(0x66BB6A), Hex(0x7CB342), Hex(0x4CAF50)};
    for (int i = 0; i < 3; ++i) {
        Element h;
        h.kind = ElementKind::Hill;
        h.x = rng.Uniform(-100, width + 100);
        h.y = horizon + i * 30 + rng.Uniform(-20, 20);
        h.scale = rng.Uniform(1.5, 3.5);
        h.colors[0] = i < 2 ? rng.Pick(hillsFar) : rng.Pick(hillsNear);
        if (scene.night) h.colors[0] = Darker(h.colors[0], 0.45);
        els.push_back(h);
    }
    Element meadow;
    meadow.kind = ElementKind::Hill;
    meadow.x = width / 2.0;
    meadow.y = horizon + 120;
    meadow.scale = 1.2;
    meadow.colors[0] = scene.night ? Darker(Hex(0x7CB342), 0.45) : Hex(0x8BC34A);
    els.push_back(meadow);

    // ground objects, drawn back to front
    std::vector<Element> ground;
    int houses = rng.Int(1, 3);
    for (int i = 0; i < houses; ++i) {
        Element h;
        h.kind = ElementKind::House;
        h.x = (i + 0.5) * width / houses + rng.Uniform(-70, 70);
        h.y = horizon + rng.Uniform(90, 170);
        h.scale = rng.Uniform(0.85, 1.15);
        h.variant = rng.Int(0, 2);
        h.parts = 0x1F & ~(rng.Chance(0.3) ? 1u : 0u) & ~(rng.Chance(0.5) ? 16u : 0u);
        h.colors = {rng.Pick(kWalls), rng.Pick(kRoofs), rng.Pick(kDoors), Hex(0x81D4FA)};
        ground.push_back(h);
    }
    int trees = rng.Int(2, 5);
    for (int i = 0; i < trees; ++i) {
        Element t;
        t.kind = ElementKind::Tree;
        t.x = rng.Uniform(40, width - 40);
        t.y = horizon + rng.Uniform(60, 240);
        t.scale = rng.Uniform(0.75, 1.1);
        t.variant = rng.Chance(0.35) ? 1 : 0;
        t.parts = rng.Chance(0.5) ? 1u : 0u;
        t.colors = {rng.Pick(kGreens), Hex(0x795548), Hex(0xE53935), {}};
        if (scene.night) t.colors[0] = Darker(t.colors[0], 0.3);
        ground.push_back(t);
    }
    int fences = rng.Int(0, 2);
    for (int i = 0; i < fences; ++i) {
        Element f;
        f.kind = ElementKind::Fence;
        f.x = rng.Uniform(120, width - 120);
        f.y = horizon + rng.Uniform(200, 290);
        f.scale = rng.Uniform(0.9, 1.1);
        f.parts = 0x3F;
        f.colors[0] = rng.Pick(std::vector<RGB>{Hex(0xFFFFFF), Hex(0xBCAAA4), Hex(0xFFCC80), Hex(0xA1887F)});
        ground.push_back(f);
    }
    int bushes = rng.Int(1, 3);
    for (int i = 0; i < bushes; ++i) {
        Element b;
        b.kind = ElementKind::Bush;
        b.x = rng.Uniform(40, width - 40);
        b.y = horizon + rng.Uniform(150, height - horizon - 20);
        b.scale = rng.Uniform(0.8, 1.2);
        b.parts = rng.Chance(0.5) ? 1u : 0u;
        b.colors = {rng.Pick(kGreens), Hex(0xD81B60), {}, {}};
        ground.push_back(b);
    }
    int animals = rng.Int(1, 3);
    for (int i = 0; i < animals; ++i) {
        Element a;
        a.kind = rng.Chance(0.6) ? ElementKind::Sheep : ElementKind::Cat;
        a.x = rng.Uniform(60, width - 60);
        a.y = horizon + rng.Uniform(160, height - horizon - 15);
        a.scale = rng.Uniform(0.9, 1.2);
        a.flip = rng.Chance(0.5);
        if (a.kind == ElementKind::Sheep)
            a.colors = {Hex(0xFAFAFA), Hex(0x424242), {}, {}};
        else
            a.colors = {
                rng.Pick(std::vector<RGB>{Hex(0xFF9800), Hex(0x616161), Hex(0xFFFFFF), Hex(0x8D6E63)}),
                Hex(0x1B5E20),
                {},
                {}};
        ground.push_back(a);
    }
    int cars = rng.Int(0, 2);
    for (int i = 0; i < cars; ++i) {
        Element c;
        c.kind = ElementKind::Car;
        c.x = rng.Uniform(100, width - 100);
        c.y = horizon + rng.Uniform(200, height - horizon - 10);
        c.scale = rng.Uniform(0.9, 1.15);
        c.variant = rng.Chance(0.3) ? 1 : 0;
        c.flip = rng.Chance(0.5);
        c.colors = {rng.Pick(kCars), Hex(0xB3E5FC), {}, {}};
        ground.push_back(c);
    }
    int flowers = rng.Int(3, 8);
    for (int i = 0; i < flowers; ++i) {
        Element f = MakeSmallElement(rng, rng.Uniform(30, width - 30),
                                     horizon + rng.Uniform(170, height - horizon - 5), false);
        f.kind = ElementKind::Flower;
        f.colors[0] = rng.Pick(kBright);
        f.colors[1] = Hex(0xFFB300);
        f.scale = rng.Uniform(1.0, 1.3);
        ground.push_back(f);
    }
    for (auto& g : ground) g.scale *= 1.35;
    std::stable_sort(ground.begin(), ground.end(),
                     [](const Element& a, const Element& b) { return a.y < b.y; });
    els.insert(els.end(), ground.begin(), ground.end());
    return scene;
}

}  // namespace content
