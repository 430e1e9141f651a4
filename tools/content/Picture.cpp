#include "tools/content/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/bundle/BundleArchive.h"
#include "tools/content/Scene.h"

namespace content {

namespace {

struct Bounds {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
};

Bounds ChangedBounds(cairo_surface_t* a, cairo_surface_t* b) {
    PixelView pa(a), pb(b);
    Bounds out;
    for (int y = 0; y < pa.height; ++y) {
        const auto* ra =
            reinterpret_cast<const std::uint32_t*>(pa.data + static_cast<std::ptrdiff_t>(y) * pa.stride);
        const auto* rb =
            reinterpret_cast<const std::uint32_t*>(pb.data + static_cast<std::ptrdiff_t>(y) * pb.stride);
        for (int x = 0; x < pa.width; ++x) {
            if (ra[x] == rb[x]) continue;
            out.x0 = std::min(out.x0, x);
            out.x1 = std::max(out.x1, x);
            out.y0 = std::min(out.y0, y);
            out.y1 = std::max(out.y1, y);
        }
    }
    return out;
}

// The rectangle around a change: padded, at least MIN_AREA_SIDE across, inside the picture.
Rect AreaAround(const Bounds& b, int width, int height) {
    constexpr int PAD = 4;
    int x0 = b.x0 - PAD, y0 = b.y0 - PAD, x1 = b.x1 + 1 + PAD, y1 = b.y1 + 1 + PAD;
    auto grow = [](int& lo, int& hi, int limit) {
        int need = MIN_AREA_SIDE - (hi - lo);
        if (need > 0) {
            lo -= need / 2;
            hi += need - need / 2;
        }
        if (lo < 0) hi -= lo, lo = 0;
        if (hi > limit) lo -= hi - limit, hi = limit;
        lo = std::max(lo, 0);
    };
    grow(x0, x1, width);
    grow(y0, y1, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Removable(ElementKind k) {
    switch (k) {
        case ElementKind::Cloud:
        case ElementKind::Tree:
        case ElementKind::Bush:
        case ElementKind::Flower:
        case ElementKind::Sheep:
        case ElementKind::Cat:
        case ElementKind::Car:
        case ElementKind::Bird:
        case ElementKind::Balloon:
            return true;
        default:
            return false;
    }
}

bool Movable(ElementKind k) {
    return Removable(k) || k == ElementKind::Sun || k == ElementKind::Moon;
}
bool Resizable(ElementKind k) {
    return Movable(k) || k == ElementKind::House;
}

RGB& SlotColor(Element& e, int slot) {
    return e.colors[static_cast<std::size_t>(slot)];
}

// A colour with clearly different lightness (at least 25 L*), from the palette or shaded.
RGB NewColor(Rng& rng, RGB old, ElementKind kind) {
    Lab l0 = ToLab(old);
    std::vector<RGB> options;
    static const std::vector<RGB> foliage = {Hex(0xC0CA33), Hex(0xFFA726), Hex(0x2E7D32),
                                             Hex(0x1B5E20), Hex(0xAED581), Hex(0xD84315)};
    bool plant = kind == ElementKind::Tree || kind == ElementKind::Bush;
    for (const auto& c : plant ? foliage : Palette())
        if (std::abs(ToLab(c).L - l0.L) >= 25) options.push_back(c);
    options.push_back(l0.L > 50 ? Darker(old, 0.5) : Lighter(old, 0.55));
    return rng.Pick(options);
}

// Applies one random change to the scene; returns false when the drawn change does not apply.
bool Mutate(Scene& scene, Rng& rng, std::string& kind, std::string& element) {
    auto& els = scene.elements;
    int category = rng.Int(0, 3);
    int index = rng.Int(0, static_cast<int>(els.size()) - 1);
    Element& e = els[static_cast<std::size_t>(index)];
    if (!e.present) return false;
    element = KindName(e.kind);
    switch (category) {
        case 0: {  // appear / disappear
            int parts = PartCount(e.kind);
            if (parts > 0 && rng.Chance(0.7)) {
                int bit = rng.Int(0, parts - 1);
                e.parts ^= 1u << bit;
                kind = (e.parts & (1u << bit)) ? "appear" : "disappear";
                return true;
            }
            if (Removable(e.kind) && rng.Chance(0.5)) {
                e.present = false;
                kind = "disappear";
                return true;
            }
            // a new small thing
            bool sky = rng.Chance(0.35);
            double horizon = scene.height * 0.5;
            double x = rng.Uniform(50, scene.width - 50);
            double y = sky ? rng.Uniform(60, horizon - 90) : rng.Uniform(horizon + 150, scene.height - 8);
            Element n = MakeSmallElement(rng, x, y, sky);
            element = KindName(n.kind);
            kind = "appear";
            auto pos = els.begin();
            if (sky) {
                pos = std::find_if(els.begin(), els.end(),
                                   [](const Element& t) { return t.kind == ElementKind::Hill; });
            } else {
                auto firstGround = std::find_if(els.rbegin(), els.rend(), [](const Element& t) {
                                       return t.kind == ElementKind::Hill;
                                   }).base();
                pos = std::find_if(firstGround, els.end(), [&](const Element& t) { return t.y > y; });
            }
            els.insert(pos, n);
            return true;
        }
        case 1: {  // colour
            int slots = ColorSlots(e.kind);
            if (slots == 0) return false;
            int slot = rng.Int(0, slots - 1);
            SlotColor(e, slot) = NewColor(rng, SlotColor(e, slot), e.kind);
            kind = "colour";
            return true;
        }
        case 2: {  // size or shape
            if (e.kind == ElementKind::Tree || e.kind == ElementKind::House || e.kind == ElementKind::Car ||
                e.kind == ElementKind::Sun) {
                if (rng.Chance(0.5)) {
                    int variants = e.kind == ElementKind::House ? 3 : 2;
                    e.variant = (e.variant + rng.Int(1, variants - 1)) % variants;
                    kind = "shape";
                    return true;
                }
            }
            if (!Resizable(e.kind)) return false;
            double f = rng.Chance(0.5) ? rng.Uniform(0.6, 0.72) : rng.Uniform(1.3, 1.45);
            if (e.kind == ElementKind::House) f = rng.Chance(0.5) ? 0.82 : 1.18;
            e.scale *= f;
            kind = "size";
            return true;
        }
        default: {  // position
            if (!Movable(e.kind)) return false;
            double dx = rng.Uniform(40, 80) * (rng.Chance(0.5) ? -1 : 1);
            e.x += dx;
            if (e.x < 30 || e.x > scene.width - 30) return false;
            kind = "position";
            return true;
        }
    }
}

int Grade(const ChangeStats& s) {
    if (s.visiblePixels >= 6000 && s.meanDeltaE >= 32) return 0;
    if (s.visiblePixels < 2000 || s.meanDeltaE < 22) return 2;
    return 1;
}

nlohmann::ordered_json RectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

nlohmann::ordered_json Octagon(const Rect& r, int width, int height) {
    constexpr int PAD = 6;
    double x0 = std::max(0, r.x - PAD), y0 = std::max(0, r.y - PAD);
    double x1 = std::min(width, r.x + r.w + PAD), y1 = std::min(height, r.y + r.h + PAD);
    double c = std::min(x1 - x0, y1 - y0) * 0.22;
    nlohmann::ordered_json pts = nlohmann::ordered_json::array();
    const double xy[8][2] = {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c},
                             {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}};
    for (auto& p : xy) pts.push_back({std::lround(p[0]), std::lround(p[1])});
    return pts;
}

void Paste(cairo_surface_t* target, cairo_surface_t* patch, int x, int y) {
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, patch, x, y);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(patch), cairo_image_surface_get_height(patch));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

Surface Copy(cairo_surface_t* s) {
    return Crop(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
}

}  // namespace

std::string PictureResourceId(int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "picture_%03d", index);
    return buf;
}

ChangeStats MeasureChange(cairo_surface_t* a, cairo_surface_t* b, const Rect& r) {
    PixelView pa(a), pb(b);
    ChangeStats s;
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            std::uint32_t ca = pa.At(x, y), cb = pb.At(x, y);
            if (ca == cb) continue;
            ++s.changedPixels;
            Lab la = PixelToLab(ca), lb = PixelToLab(cb);
            double d = DeltaE(la, lb);
            if (d >= VISIBLE_DELTA_E) {
                ++s.visiblePixels;
                sum += d;
            }
            if (std::abs(la.L - lb.L) >= MIN_LIGHTNESS_DELTA) ++s.lightnessPixels;
        }
    s.meanDeltaE = s.visiblePixels ? sum / s.visiblePixels : 0;
    return s;
}

Picture GeneratePicture(std::uint64_t seed, int index, const Bytes& framePng, const Bytes& whitePng,
                        bool keepSurfaces) {
    Picture pic;
    pic.resourceId = PictureResourceId(index);
    for (int attempt = 0;; ++attempt) {
        Rng rng = Rng::Derive(seed, "picture", static_cast<std::uint64_t>(index) * 1000 + attempt);
        Scene scene = GenerateScene(rng, PICTURE_WIDTH, PICTURE_HEIGHT);
        Surface base = RenderScene(scene);
        int target = rng.Int(MIN_DIFFERENCES, MAX_DIFFERENCES);
        std::vector<DifferenceArea> diffs;
        std::vector<Surface> patches;
        for (int tries = 0; tries < 120 && static_cast<int>(diffs.size()) < target; ++tries) {
            Scene changed = scene;
            DifferenceArea d;
            if (!Mutate(changed, rng, d.kind, d.element)) continue;
            Surface img = RenderScene(changed);
            Bounds b = ChangedBounds(base.get(), img.get());
            if (b.Empty()) continue;
            Rect r = AreaAround(b, PICTURE_WIDTH, PICTURE_HEIGHT);
            if (r.w > MAX_AREA_SIDE || r.h > MAX_AREA_SIDE) continue;
            bool overlaps = false;
            for (const auto& o : diffs) overlaps = overlaps || r.Overlaps(o.rect, 4);
            if (overlaps) continue;
            ChangeStats s = MeasureChange(base.get(), img.get(), r);
            if (s.visiblePixels < MIN_VISIBLE_PIXELS || s.lightnessPixels < MIN_LIGHTNESS_PIXELS) continue;
            d.rect = r;
            d.visiblePixels = s.visiblePixels;
            d.lightnessPixels = s.lightnessPixels;
            d.meanDeltaE = s.meanDeltaE;
            d.type = Grade(s);
            patches.push_back(Crop(img.get(), r.x, r.y, r.w, r.h));
            diffs.push_back(std::move(d));
        }
        if (static_cast<int>(diffs.size()) < MIN_DIFFERENCES) continue;

        // Differences in reading order (top to bottom, left to right) get the ids 1..n.
        std::vector<std::size_t> order(diffs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Rect &ra = diffs[a].rect, &rb = diffs[b].rect;
            return std::pair(ra.y / 100, ra.x) < std::pair(rb.y / 100, rb.x);
        });
        Surface withDiffs = Copy(base.get());
        int sumTypes = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            DifferenceArea d = std::move(diffs[order[k]]);
            d.id = static_cast<int>(k) + 1;
            Paste(withDiffs.get(), patches[order[k]].get(), d.rect.x, d.rect.y);
            d.patchPng = EncodePng(patches[order[k]].get());
            sumTypes += d.type;
            pic.differences.push_back(std::move(d));
        }
        double mean = static_cast<double>(sumTypes) / static_cast<double>(pic.differences.size());
        pic.difficulty = mean < 0.67 ? 0 : mean < 1.34 ? 1 : 2;
        pic.basePng = EncodePng(base.get());

        auto& L = pic.layout;
        L["format"] = "dovetide-picture-layout";
        L["version"] = 1;
        L["id"] = pic.resourceId;
        L["width"] = pic.width;
        L["height"] = pic.height;
        L["image"] = pic.resourceId + "_base";
        L["difficulty"] = pic.difficulty;
        L["frame_sprite"] = "diff_frame";
        L["mask_sprite"] = "white";
        L["differences"] = nlohmann::ordered_json::array();
        engine::BundleArchiveWriter writer;
        for (const auto& d : pic.differences) {
            std::string image = pic.resourceId + "_diff_" + std::to_string(d.id);
            Rect frame{d.rect.x - d.rect.w / 10, d.rect.y - d.rect.h / 10, d.rect.w + d.rect.w / 5,
                       d.rect.h + d.rect.h / 5};
            L["differences"].push_back({{"id", d.id},
                                        {"difference_type", d.type},
                                        {"kind", d.kind},
                                        {"element", d.element},
                                        {"image", image},
                                        {"rect", RectJson(d.rect)},
                                        {"polygon", Octagon(d.rect, pic.width, pic.height)},
                                        {"frame", RectJson(frame)},
                                        {"visible_pixels", d.visiblePixels},
                                        {"delta_e", std::round(d.meanDeltaE * 10) / 10},
                                        {"lightness_pixels", d.lightnessPixels}});
            writer.Add(image + ".png", d.patchPng);
        }
        writer.Add(pic.resourceId + ".json", L.dump(1) + "\n");
        writer.Add(pic.resourceId + "_base.png", pic.basePng);
        writer.Add("diff_frame.png", framePng);
        writer.Add("white.png", whitePng);
        pic.bundle = writer.Finish().value_or(Bytes{});
        if (keepSurfaces) {
            pic.base = std::move(base);
            pic.withDiffs = std::move(withDiffs);
        }
        return pic;
    }
}

std::vector<std::string> CheckPictureBundle(engine::AssetBundle& bundle, int expectedCount) {
    std::vector<std::string> problems;
    auto fail = [&](std::string what) { problems.push_back(bundle.Name() + ": " + std::move(what)); };
    auto layoutAsset = bundle.LoadTemplate(bundle.Name());
    if (!layoutAsset) {
        fail("no layout");
        return problems;
    }
    const auto& L = layoutAsset->json;
    auto baseAsset = bundle.LoadTexture(L.value("image", std::string()));
    Surface base = baseAsset ? DecodePng(baseAsset->bytes) : nullptr;
    if (!base) {
        fail("no base image");
        return problems;
    }
    int width = L.value("width", 0), height = L.value("height", 0);
    if (cairo_image_surface_get_width(base.get()) != width ||
        cairo_image_surface_get_height(base.get()) != height)
        fail("base image size differs from the layout");
    for (const char* sprite : {"diff_frame", "white"})
        if (!bundle.Contains(
                L.value(std::string(sprite) == "white" ? "mask_sprite" : "frame_sprite", std::string()),
                engine::AssetKind::Sprite))
            fail(std::string("missing sprite ") + sprite);

    const auto& list = L["differences"];
    if (!list.is_array() || list.empty()) {
        fail("no differences");
        return problems;
    }
    if (expectedCount >= 0 && static_cast<int>(list.size()) != expectedCount)
        fail("layout has " + std::to_string(list.size()) + " areas, content lists " +
             std::to_string(expectedCount));
    Surface composite = Copy(base.get());
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& d = list[i];
        std::string tag = "difference " + std::to_string(i + 1);
        if (d.value("id", 0) != static_cast<int>(i) + 1) fail(tag + ": ids are not 1..n in order");
        int type = d.value("difference_type", -1);
        if (type < 0 || type > 2) fail(tag + ": bad difference type");
        Rect r{d["rect"].value("x", 0), d["rect"].value("y", 0), d["rect"].value("w", 0),
               d["rect"].value("h", 0)};
        if (r.w < MIN_AREA_SIDE || r.h < MIN_AREA_SIDE) fail(tag + ": smaller than the minimum area");
        if (r.x < 0 || r.y < 0 || r.x + r.w > width || r.y + r.h > height) {
            fail(tag + ": outside the picture");
            continue;
        }
        for (const auto& o : rects)
            if (r.Overlaps(o)) fail(tag + ": overlaps another area");
        rects.push_back(r);
        // the tap polygon must enclose the patch
        const auto& poly = d["polygon"];
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        for (const auto& p : poly) {
            minX = std::min(minX, p[0].get<int>());
            maxX = std::max(maxX, p[0].get<int>());
            minY = std::min(minY, p[1].get<int>());
            maxY = std::max(maxY, p[1].get<int>());
        }
        if (poly.size() < 3 || minX > r.x || minY > r.y || maxX < r.x + r.w || maxY < r.y + r.h)
            fail(tag + ": tap polygon does not surround the patch");
        auto patchAsset = bundle.LoadTexture(d.value("image", std::string()));
        Surface patch = patchAsset ? DecodePng(patchAsset->bytes) : nullptr;
        if (!patch || cairo_image_surface_get_width(patch.get()) != r.w ||
            cairo_image_surface_get_height(patch.get()) != r.h) {
            fail(tag + ": patch missing or not the size of its rectangle");
            continue;
        }
        Paste(composite.get(), patch.get(), r.x, r.y);
    }
    // Outside the areas the copies are the same; inside, every area differs visibly.
    ChangeStats whole = MeasureChange(base.get(), composite.get(), {0, 0, width, height});
    int inside = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ChangeStats s = MeasureChange(base.get(), composite.get(), rects[i]);
        inside += s.changedPixels;
        std::string tag = "difference " + std::to_string(i + 1);
        if (s.visiblePixels < MIN_VISIBLE_PIXELS) fail(tag + ": not visible enough");
        if (s.lightnessPixels < MIN_LIGHTNESS_PIXELS) fail(tag + ": no lightness difference (hue only)");
    }
    if (whole.changedPixels != inside) fail("the copies differ outside the difference areas");
    return problems;
}

}  // namespace content
