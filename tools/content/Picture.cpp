/*
 * Makes one spot-the-difference picture from a seed and checks finished picture bundles.
 * GeneratePicture draws a scene, lets Mutate change one object in a fresh copy of it per try, and
 * has Evaluate draw, measure and judge that change; accepted changes become patches, which are
 * pasted over the base and written with a layout into a bundle. CheckPictureBundle goes the other
 * way: it decodes the bundle, rebuilds the changed copy and measures it again. Both judge through
 * Compare, ToScreen and Unfair, so a changed floor affects both. Patches are measured one at a
 * time against the original, which holds only while their areas stay apart.
 */
#include "tools/content/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "engine/bundle/BundleArchive.h"
#include "tools/content/Scene.h"

namespace content {

namespace {

// Corners are inclusive, in picture pixels. The start values make the first pixel set all four
// through min and max; x1 stays -1 while nothing was added.
struct Bounds {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
};

// The rectangle around a change: padded, at least MIN_AREA_SIDE across, inside the picture.
Rect AreaAround(const Bounds& b, int width, int height) {
    constexpr int PAD = 4;
    // The + 1 turns the inclusive end into an exclusive one, so that x1 - x0 is the width from
    // here on.
    int x0 = b.x0 - PAD, y0 = b.y0 - PAD, x1 = b.x1 + 1 + PAD, y1 = b.y1 + 1 + PAD;
    auto grow = [](int& lo, int& hi, int limit) {
        int need = MIN_AREA_SIDE - (hi - lo);
        if (need > 0) {
            // An odd shortfall goes to the far side: a need of 5 moves lo by 2 and hi by 3.
            lo -= need / 2;
            hi += need - need / 2;
        }
        // A range sticking out is shifted, not cut, so it keeps its length: -4 to 14 becomes 0 to
        // 18. hi must change first, as it needs the old lo. The last clamp matters only when the
        // range is longer than the picture.
        if (lo < 0) hi -= lo, lo = 0;
        if (hi > limit) lo -= hi - limit, hi = limit;
        lo = std::max(lo, 0);
    };
    grow(x0, x1, width);
    grow(y0, y1, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest CIEDE2000 between two colours over the four visions.
double WorstDeltaE(RGB a, RGB b) {
    // Starts above any real distance. A pair that one vision can hardly tell apart gets that
    // vision's low figure, however clear it is to the others.
    double worst = 1e9;
    for (Vision v : VISIONS) worst = std::min(worst, DeltaE2000(ToLab(a, v), ToLab(b, v)));
    return worst;
}

int ColourDistanceOk(RGB a, RGB b) {
    return WorstDeltaE(a, b) >= MIN_COLOUR_DELTA_E + 8;
}

// A colour for a slot that differs clearly from the old one for every vision (CIEDE2000, with a
// margin for the shading that mixes into the drawn pixels).
bool NewColor(Rng& rng, RGB old, RGB& out) {
    // The old colour is never among the options, since its distance to itself is 0. `old` is
    // passed by value, so a caller may give the same slot as `out`; on false `out` is left alone.
    std::vector<RGB> options;
    for (const auto& c : Palette())
        if (ColourDistanceOk(c, old)) options.push_back(c);
    if (options.empty()) return false;
    out = rng.Pick(options);
    return true;
}

// One change to one object of the scene. `index` is the object's place in the changed scene
// (for an added object) and `before` its place in the original scene (-1 when it is new).
struct Change {
    std::string kind;
    std::string element;
    // An edit in place has the same index in both. A removed object has no `after`, a new one no
    // `before`; `before` must be used with the original scene and `after` with the changed one,
    // because inserting an object can move the others.
    int before = -1;
    int after = -1;
    // Switches on the two extra floors in Unfair, on colour strength and on object size.
    bool colourOnly = false;
};

// Draws a kind of change, then an object it suits, and applies it to `scene`. False means that the
// draw did not work out, and the scene may already be altered by then (a move past the margin, for
// one), so callers pass a copy and throw it away.
bool Mutate(Scene& scene, Rng& rng, const std::vector<int>& usedIds, Change& c) {
    auto& els = scene.elements;
    const double weights[] = {2, 2,   2.2, 1, 0.8,
                              1, 1.2, 1.4};  // disappear appear colour size shape position mirror pattern
    double total = 0;
    for (double w : weights) total += w;
    // Picks by weight: r is reduced by each weight it passes. With a total of 11.6, r = 5 becomes
    // 3, then 1, which is below 2.2, so op is 2, colour. Stopping at 7 gives any rounding
    // remainder to the last kind.
    double r = rng.Uniform(0, total);
    int op = 0;
    while (op < 7 && r >= weights[op]) r -= weights[op++];
    if (op == 1 && rng.Chance(0.5)) {  // a new object on one of the rows
        Element n;
        if (!MakeNewElement(scene, rng, n)) return false;
        // The new id is one above the highest in use, counting absent objects too, so it cannot be
        // confused with an existing one. `before` keeps its -1.
        int maxId = 0;
        for (const auto& e : els) maxId = std::max(maxId, e.id);
        n.id = maxId + 1;
        c.after = static_cast<int>(InsertElement(scene, n));
        c.kind = "appear";
        c.element = KindName(n.kind);
        return true;
    }
    // an object the change applies to
    auto fits = [&](const Element& e) {
        // The conditions mirror the checks in the switch below; a new kind of change needs an
        // entry in both and a weight above.
        const KindDef& d = Def(e.kind);
        switch (op) {
            case 0:
                return d.parts > 0 || d.removable;
            case 1:
                return d.parts > 0;
            case 2:
                return d.colorSlots > 0;
            case 3:
            case 5:
                return d.movable;
            case 4:
                return d.variants > 1;
            case 6:
                return d.mirror;
            default:
                return d.pattern;
        }
    };
    // Objects already changed in this picture are left out by id, so an object carries at most one
    // difference.
    std::vector<int> candidates;
    for (std::size_t i = 0; i < els.size(); ++i)
        if (els[i].present && fits(els[i]) &&
            std::find(usedIds.begin(), usedIds.end(), els[i].id) == usedIds.end())
            candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) return false;
    int index = candidates[static_cast<std::size_t>(rng.Int(0, static_cast<int>(candidates.size()) - 1))];
    Element& e = els[static_cast<std::size_t>(index)];
    const KindDef& d = Def(e.kind);
    c.before = c.after = index;
    c.element = KindName(e.kind);
    switch (op) {
        case 0:
        case 1: {
            // An object with parts loses one part in 60% of the draws and otherwise vanishes
            // whole, if it may. An appearance can only be a part here, as whole new objects were
            // handled above.
            if (d.parts > 0 && (op == 1 || rng.Chance(0.6))) {
                int bit = rng.Int(0, d.parts - 1);
                bool on = (e.parts >> bit) & 1u;
                // The part must be there to disappear and missing to appear. With parts 101 in
                // binary and bit 1, a disappearance fails, while an appearance gives 111.
                if (on != (op == 0)) return false;
                e.parts ^= 1u << bit;
                c.kind = op == 0 ? "disappear" : "appear";
                return true;
            }
            if (op == 1 || !d.removable) return false;
            e.present = false;
            c.after = -1;
            c.kind = "disappear";
            return true;
        }
        case 2: {
            if (d.colorSlots == 0) return false;
            auto slot = static_cast<std::size_t>(rng.Int(0, d.colorSlots - 1));
            if (!NewColor(rng, e.colors[slot], e.colors[slot])) return false;
            c.kind = "colour";
            c.colourOnly = true;
            return true;
        }
        case 3: {
            if (!d.movable) return false;
            // The factors stay well away from 1, so the size change cannot be too slight to
            // notice: at least 26% smaller or 28% larger.
            e.scale *= rng.Chance(0.5) ? rng.Uniform(0.66, 0.74) : rng.Uniform(1.28, 1.4);
            c.kind = "size";
            return true;
        }
        case 4: {
            if (d.variants < 2) return false;
            // The step is at least 1 and less than the number of variants, so the result is never
            // the old one: with 3 variants, 2 plus 2 wraps to 1.
            e.variant = (e.variant + rng.Int(1, d.variants - 1)) % d.variants;
            c.kind = "shape";
            return true;
        }
        case 5: {
            if (!d.movable) return false;
            e.x += rng.Uniform(50, 90) * (rng.Chance(0.5) ? -1 : 1);
            // Keeps the object's x at least 40 from both sides of the picture. The position has
            // already changed when this returns false.
            if (e.x < 40 || e.x > scene.width - 40) return false;
            c.kind = "position";
            return true;
        }
        case 6: {
            if (!d.mirror) return false;
            e.flip = !e.flip;
            c.kind = "mirror";
            return true;
        }
        default: {
            if (!d.pattern) return false;
            // a pattern drawn in two colours that some eye cannot tell apart changes nothing for it
            if (WorstDeltaE(e.colors[0], e.colors[1]) < MIN_COLOUR_DELTA_E) return false;
            // Pattern 0 is never drawn. A draw equal to the present pattern moves on to the next
            // one and wraps to 1: with a count of 5, 2 becomes 3 and 4 becomes 1.
            int next = rng.Int(1, PATTERN_COUNT - 1);
            if (next == e.pattern) next = next % (PATTERN_COUNT - 1) + 1;
            e.pattern = next;
            c.kind = "pattern";
            return true;
        }
    }
}

IntRect ToIntRect(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// An empty rectangle is ignored rather than joined, otherwise its origin would stretch the result.
// Evaluate relies on this, starting from an empty one and adding the old and new bounds.
IntRect Union(const IntRect& a, const IntRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// How much of an object shows: its silhouette's pixels (drawn alone) and those of them that the
// scene changes when the object is taken away.
struct Visibility {
    int silhouette = 0;
    int visible = 0;
    // With 200 silhouette pixels of which 150 show, 0.25 is hidden. An object without a silhouette
    // counts as fully hidden, which also avoids dividing by zero.
    double Hidden() const { return silhouette > 0 ? 1.0 - static_cast<double>(visible) / silhouette : 1.0; }
};

// `sceneImage` holds the part of the scene given by `sceneRect`, which has to contain the object's
// bounds, as pixels are read at their offset from it. Hidden parts are found by drawing the scene
// without the object: where nothing changes, something else covers it.
Visibility MeasureVisibility(const Scene& scene, cairo_surface_t* sceneImage, const IntRect& sceneRect,
                             std::size_t index) {
    Visibility v;
    const Element& e = scene.elements[index];
    IntRect b = ElementBounds(scene, e);
    if (b.Empty()) return v;
    Surface alone = RenderElementAlone(scene, e, b);
    Scene without = scene;
    without.elements[index].present = false;
    Surface rest = RenderRegion(without, b);
    PixelView pa(alone.get()), pr(rest.get()), ps(sceneImage);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            // The top byte is the alpha; soft edge pixels less than half covered do not belong to
            // the silhouette.
            if ((pa.At(x, y) >> 24) < 128) continue;
            ++v.silhouette;
            std::uint32_t with = ps.At(b.x - sceneRect.x + x, b.y - sceneRect.y + y), without = pr.At(x, y);
            if (with == without) continue;
            Lab lw = PixelToLab(with), lo = PixelToLab(without);
            // Either measure is enough. Pixels that differ less count as hidden, since the object
            // blends into what lies behind it.
            if (DeltaE(lw, lo) >= 6 || DeltaE2000(lw, lo) >= 3) ++v.visible;
        }
    return v;
}

bool Contains(const IntRect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The ring around a found difference: the rectangle grown by a tenth on every side, kept inside
// the picture.
Rect FrameFor(const Rect& r, int width, int height) {
    // Whole-number division: a side of 64 grows by 6 at each end and one below 10 not at all. At
    // the picture's edge the ring is cut, not shifted as in AreaAround.
    int gx = r.w / 10, gy = r.h / 10;
    int x0 = std::max(0, r.x - gx), y0 = std::max(0, r.y - gy);
    int x1 = std::min(width, r.x + r.w + gx), y1 = std::min(height, r.y + r.h + gy);
    return {x0, y0, x1 - x0, y1 - y0};
}

// 0 is the easiest and 2 the hardest. Being small or faint is enough for 2, while 0 needs both
// size and strength: 2000 px with a mean of 25 gives 1, with 21 it gives 2. Needs the figures that
// Evaluate fills in.
int Grade(const DifferenceArea& d) {
    if (d.visibleArea >= 1800 && d.meanDeltaE >= 30) return 0;
    if (d.visibleArea < 700 || d.meanDeltaE < 22) return 2;
    return 1;
}

// The result is the most the search aims for; GeneratePicture also accepts fewer, down to
// MIN_DIFFERENCES.
int TargetCount(Rng& rng) {
    // 5 to 9, most often 6 to 8
    const int counts[] = {5, 6, 6, 7, 7, 7, 8, 8, 9};
    return counts[rng.Int(0, 8)];
}

// Numbers the six cells of a grid of 3 columns and 2 rows by the rectangle's centre, matching the
// perCell arrays. In a picture of 900 x 600, a centre at (700, 400) is column 2, row 1, so cell 5.
int Cell(const Rect& r, int width, int height) {
    int cx = std::clamp((r.x + r.w / 2) * 3 / width, 0, 2);
    int cy = std::clamp((r.y + r.h / 2) * 2 / height, 0, 1);
    return cy * 3 + cx;
}

// Counts pixels exactly equal to the backdrop drawn without objects, so the result is the share of
// the picture that objects leave bare, from 0 to 1.
double PlainShare(const Scene& scene, cairo_surface_t* base) {
    Surface backdrop = RenderBackdrop(scene);
    PixelView pa(base), pb(backdrop.get());
    long same = 0;
    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x)
            if (pa.At(x, y) == pb.At(x, y)) ++same;
    return static_cast<double>(same) / (static_cast<double>(pa.width) * pa.height);
}

nlohmann::ordered_json RectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

nlohmann::ordered_json Octagon(const Rect& r, int width, int height) {
    constexpr int PAD = 6;
    double x0 = std::max(0, r.x - PAD), y0 = std::max(0, r.y - PAD);
    double x1 = std::min(width, r.x + r.w + PAD), y1 = std::min(height, r.y + r.h + PAD);
    // The corners are cut by 22% of the shorter padded side. A patch of 100 x 60 at (50, 50) is
    // padded to 112 x 72 and cut by 15.84, so the points start at (60, 44) and go clockwise.
    double c = std::min(x1 - x0, y1 - y0) * 0.22;
    nlohmann::ordered_json pts = nlohmann::ordered_json::array();
    const double xy[8][2] = {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c},
                             {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}};
    for (auto& p : xy) pts.push_back({std::lround(p[0]), std::lround(p[1])});
    return pts;
}

void Paste(cairo_surface_t* target, cairo_surface_t* patch, int x, int y) {
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the pixels instead of blending them, so the target takes over the patch
    // exactly. The flush below is needed before pixels are read directly from the surface.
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

// Pads to at least three digits: 7 gives picture_007 and 1234 gives picture_1234. PictureIndex is
// the way back.
std::string PictureResourceId(int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "picture_%03d", index);
    return buf;
}

int PictureIndex(const std::string& resourceId) {
    const std::string prefix = "picture_";
    if (resourceId.size() <= prefix.size() || resourceId.compare(0, prefix.size(), prefix) != 0) return 0;
    int index = 0;
    for (std::size_t i = prefix.size(); i < resourceId.size(); ++i) {
        char c = resourceId[i];
        // The size test runs before the multiplication: at most 100000000 * 10 + 9 is reached,
        // which fits in an int. 0 stands for "not a picture id", so picture_000 cannot be told
        // from a bad name.
        if (c < '0' || c > '9' || index > 100000000) return 0;
        index = index * 10 + (c - '0');
    }
    return index;
}

void TakeComposition(const Scene& scene, Picture& pic) {
    pic.theme = ThemeName(scene.theme);
    // SceneShare compares these four by position, so their order has to be the same for all
    // pictures compared.
    pic.backdrop = {scene.backdrop.time, scene.backdrop.season, scene.backdrop.wall, scene.backdrop.floor};
    pic.objects.clear();
    for (const auto& e : scene.elements)
        if (e.present)
            pic.objects.push_back(
                {KindName(e.kind), static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y))});
}

// Gives 0 to 1 for how alike two compositions are; different themes are 0 at once. Objects of one
// kind standing near each other are paired, and the paired share weighs 0.6, equal backdrop traits
// 0.4. With 10 and 8 objects, 6 pairs and 2 of 4 traits alike: 0.6 * 12 / 18 + 0.4 * 0.5 = 0.6.
double SceneShare(const Picture& a, const Picture& b) {
    if (a.theme != b.theme) return 0;
    struct Pair {
        long distance;
        std::size_t i, j;
    };
    std::vector<Pair> near;
    for (std::size_t i = 0; i < a.objects.size(); ++i)
        for (std::size_t j = 0; j < b.objects.size(); ++j) {
            const PlacedObject &p = a.objects[i], &q = b.objects[j];
            int dx = std::abs(p.x - q.x), dy = std::abs(p.y - q.y);
            if (p.kind == q.kind && dx <= SHARE_NEAR_X && dy <= SHARE_NEAR_Y)
                near.push_back({static_cast<long>(dx) * dx + static_cast<long>(dy) * dy, i, j});
        }
    // The closest pairs are taken first and each object is used once. Ties are settled by index,
    // so the result does not depend on how the sort treats equal distances.
    std::sort(near.begin(), near.end(), [](const Pair& x, const Pair& y) {
        return std::tie(x.distance, x.i, x.j) < std::tie(y.distance, y.i, y.j);
    });
    std::vector<bool> usedA(a.objects.size()), usedB(b.objects.size());
    int matched = 0;
    for (const auto& n : near)
        if (!usedA[n.i] && !usedB[n.j]) {
            usedA[n.i] = usedB[n.j] = true;
            ++matched;
        }
    std::size_t total = a.objects.size() + b.objects.size();
    double objects = total ? 2.0 * matched / static_cast<double>(total) : 1.0;
    int alike = 0;
    for (std::size_t k = 0; k < a.backdrop.size(); ++k) alike += a.backdrop[k] == b.backdrop[k];
    return 0.6 * objects + 0.4 * alike / static_cast<double>(a.backdrop.size());
}

// Grades from 1 to 100, rising with small, faint and many differences. A mean of 0.4 with the
// highest number of differences gives 99 * (0.34 + 0.15) = 48.51, rounded to 49, so grade 50.
int PictureGrade(const std::vector<DifferenceArea>& differences) {
    if (differences.empty()) return 1;
    // Size is judged on a log scale, so halving an area counts the same at any size: 3000 px or
    // more adds nothing and the visibility floor adds the full share. Areas below 1 are raised to
    // 1 to keep the logarithm defined.
    const double large = std::log(3000.0), floor = std::log(MIN_VISIBLE_AREA_PX);
    double sum = 0;
    for (const auto& d : differences) {
        double size =
            std::clamp((large - std::log(std::max(d.visibleArea, 1.0))) / (large - floor), 0.0, 1.0);
        double faint = std::clamp((45 - d.meanDeltaE) / (45 - MIN_COLOUR_DELTA_E), 0.0, 1.0);
        sum += 0.6 * size + 0.4 * faint;
    }
    double mean = sum / static_cast<double>(differences.size());
    double many = std::clamp(
        (static_cast<double>(differences.size()) - MIN_DIFFERENCES) / (MAX_DIFFERENCES - MIN_DIFFERENCES),
        0.0, 1.0);
    return std::clamp(1 + static_cast<int>(std::lround(99 * (0.85 * mean + 0.15 * many))), 1, 100);
}

namespace {

// How two pixel colours differ, as one vision sees them.
struct PixelChange {
    bool lightness = false;  // CIE76 lightness change of MIN_LIGHTNESS_DELTA or more
    double deltaE = 0;       // CIEDE2000, 0 when CIE76 shows it is below CHANGED_DELTA_E
};

PixelChange ChangeOf(std::uint32_t ca, std::uint32_t cb, Vision vision) {
    // Scenes are drawn in flat colours: the same pair comes back over and over, so the last
    // answers are kept (per thread) by pair and vision.
    struct Slot {
        std::uint32_t a = 0, b = 0;
        Vision vision = Vision::Normal;
        PixelChange change;
    };
    constexpr std::size_t SLOTS = 1 << 12;
    // One table per thread, so no lock is needed. SLOTS must stay a power of two, because the
    // index is cut out with SLOTS - 1.
    thread_local std::vector<Slot> cache(SLOTS);
    std::uint64_t key = (static_cast<std::uint64_t>(ca) << 32 | cb) * 0x9E3779B97F4A7C15ull;
    Slot& slot = cache[(key >> 40 ^ static_cast<std::uint64_t>(vision) * 0x2545F491u) & (SLOTS - 1)];
    // Both colours and the vision are compared, so two pairs sharing a slot cost a new calculation
    // but never give a wrong answer. The last test keeps an unused slot, where both colours are 0,
    // from passing as an answer.
    if (slot.a == ca && slot.b == cb && slot.vision == vision && ca != cb) return slot.change;
    Lab la = PixelToLab(ca, vision), lb = PixelToLab(cb, vision);
    PixelChange c;
    c.lightness = std::abs(la.L - lb.L) >= MIN_LIGHTNESS_DELTA;
    // CIEDE2000 never exceeds 1.5 times CIE76 by much: small CIE76 changes stay below
    if (DeltaE(la, lb) * 1.6 >= CHANGED_DELTA_E) c.deltaE = DeltaE2000(la, lb);
    slot = {ca, cb, vision, c};
    return c;
}

// Compares w x h pixels of a at (ax, ay) with those of b at (bx, by); bounds in a's coordinates.
ChangeStats Compare(cairo_surface_t* a, int ax, int ay, cairo_surface_t* b, int bx, int by, int w, int h,
                    Vision vision = Vision::Normal) {
    // Three counts come out: pixels that differ at all, those with a clear lightness change, and
    // those reaching CHANGED_DELTA_E. The mean and the bounds cover only the last group, so faint
    // edge pixels neither dilute the one nor widen the other.
    PixelView pa(a), pb(b);
    ChangeStats s;
    double sum = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t ca = pa.At(ax + x, ay + y), cb = pb.At(bx + x, by + y);
            if (ca == cb) continue;
            ++s.changedPixels;
            PixelChange c = ChangeOf(ca, cb, vision);
            if (c.lightness) ++s.lightnessPixels;
            if (c.deltaE < CHANGED_DELTA_E) continue;
            ++s.visiblePixels;
            sum += c.deltaE;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    s.meanDeltaE = s.visiblePixels ? sum / s.visiblePixels : 0;
    // Adds the origin in a and turns the inclusive corners into a size; with no visible pixel the
    // bounds keep their default.
    if (x1 >= 0) s.visibleBounds = {ax + x0, ay + y0, x1 - x0 + 1, y1 - y0 + 1};
    return s;
}

}  // namespace

ChangeStats MeasureChange(cairo_surface_t* a, cairo_surface_t* b, const Rect& r, Vision vision) {
    return Compare(a, r.x, r.y, b, r.x, r.y, r.w, r.h, vision);
}

// Converts picture pixels to window pixels, as the floors are set in those. The side is the
// shorter one of the box around the visible pixels; the colour difference needs no scaling.
AsSeen ToScreen(const ChangeStats& s) {
    const DisplaySize& screen = GAME_SCREEN_COPY;
    return {screen.Area(s.visiblePixels), screen.Length(std::min(s.visibleBounds.w, s.visibleBounds.h)),
            s.meanDeltaE};
}

// An empty result means fair. The texts are literals, so the pointers stay valid for the caller.
std::vector<const char*> Unfair(const AsSeen& seen, bool colourOnly, double objectArea) {
    std::vector<const char*> missed;
    if (seen.visibleArea < MIN_VISIBLE_AREA_PX) missed.push_back("not visible enough on the game screen");
    if (seen.smallerSide < MIN_SMALLER_SIDE_PX) missed.push_back("too thin on the game screen");
    if (colourOnly && seen.meanDeltaE < MIN_COLOUR_DELTA_E) missed.push_back("colour change too faint");
    if (colourOnly && objectArea < MIN_COLOURED_OBJECT_PX) missed.push_back("colour change on a tiny object");
    return missed;
}

namespace {

// Draws the change and measures it; fills the difference and its patch when it is fair.
bool Evaluate(const Scene& base, cairo_surface_t* baseImage, const Scene& changed, const Change& c,
              const std::vector<Rect>& taken, std::map<int, Visibility>& seen, DifferenceArea& d,
              Surface& patch) {
    // The tests run from cheap to costly, since most of the cost is drawing. After a false, `d`
    // and `patch` may be partly filled and must be discarded.
    const IntRect whole{0, 0, base.width, base.height};
    IntRect u;
    // Both places count: a moved object changes the picture where it was and where it is now.
    if (c.before >= 0) u = Union(u, ElementBounds(base, base.elements[static_cast<std::size_t>(c.before)]));
    if (c.after >= 0)
        u = Union(u, ElementBounds(changed, changed.elements[static_cast<std::size_t>(c.after)]));
    if (u.Empty() || GAME_SCREEN_COPY.Area(static_cast<double>(u.w) * u.h) < MIN_VISIBLE_AREA_PX)
        return false;
    // A change of a whole object is as large as the object: no need to draw one that cannot fit.
    bool whole_object = c.kind != "appear" && c.kind != "disappear" && c.kind != "pattern";
    // Part and pattern changes skip this test and the next, because they may touch only a small
    // piece of the object's box; their final area is checked further down and by the caller.
    if ((whole_object || c.before < 0 || c.after < 0) &&
        (u.w > MAX_AREA_SIDE + 20 || u.h > MAX_AREA_SIDE + 20))
        return false;
    for (const auto& o : taken)
        if (Rect{u.x, u.y, u.w, u.h}.Overlaps(o, 6) && (whole_object || c.before < 0 || c.after < 0))
            return false;
    Surface img = RenderRegion(changed, u);
    ChangeStats first = Compare(baseImage, u.x, u.y, img.get(), 0, 0, u.w, u.h);
    if (first.visiblePixels == 0) return false;
    // The exact bounds of every changed pixel, padded into the area.
    PixelView pb(baseImage), pi(img.get());
    // Unlike the visible bounds in `first`, this box takes in every differing pixel, however
    // faint. A patch that missed some would lose them, and the patched copy would no longer match
    // the change as drawn.
    Bounds bounds;
    for (int y = 0; y < u.h; ++y)
        for (int x = 0; x < u.w; ++x)
            if (pb.At(u.x + x, u.y + y) != pi.At(x, y)) {
                bounds.x0 = std::min(bounds.x0, u.x + x), bounds.x1 = std::max(bounds.x1, u.x + x);
                bounds.y0 = std::min(bounds.y0, u.y + y), bounds.y1 = std::max(bounds.y1, u.y + y);
            }
    Rect r = AreaAround(bounds, base.width, base.height);
    if (r.w > MAX_AREA_SIDE || r.h > MAX_AREA_SIDE) return false;
    // Padding can push the area beyond the region already drawn; only then is it drawn again.
    patch = Contains(u, r) ? Crop(img.get(), r.x - u.x, r.y - u.y, r.w, r.h)
                           : RenderRegion(changed, ToIntRect(r));
    ChangeStats s = Compare(baseImage, r.x, r.y, patch.get(), 0, 0, r.w, r.h);
    const DisplaySize& screen = GAME_SCREEN_COPY;
    d.seen[static_cast<std::size_t>(Vision::Normal)] = ToScreen(s);
    d.rect = r;
    d.frame = FrameFor(r, base.width, base.height);
    d.visiblePixels = s.visiblePixels;
    d.lightnessPixels = s.lightnessPixels;
    d.meanDeltaE = s.meanDeltaE;
    d.visibleArea = screen.Area(s.visiblePixels);
    d.smallerSide = screen.Length(std::min(s.visibleBounds.w, s.visibleBounds.h));
    d.colourOnly = c.colourOnly;
    if (d.visibleArea < MIN_VISIBLE_AREA_PX || d.smallerSide < MIN_SMALLER_SIDE_PX) return false;
    if (c.colourOnly && d.meanDeltaE < MIN_COLOUR_DELTA_E) return false;
    // The same floors as each kind of dichromat sees the change (before the costlier measures).
    for (Vision v : VISIONS) {
        if (v == Vision::Normal) continue;
        // This hides the map of the same name inside the loop. Passing the object floor itself to
        // Unfair keeps the size test quiet, as the object's area is not known yet.
        AsSeen& seen = d.seen[static_cast<std::size_t>(v)];
        seen = ToScreen(Compare(baseImage, r.x, r.y, patch.get(), 0, 0, r.w, r.h, v));
        if (!Unfair(seen, c.colourOnly, MIN_COLOURED_OBJECT_PX).empty()) return false;
    }
    // How much of the object shows, before and after the change.
    d.hiddenShare = 0;
    d.objectArea = 0;
    if (c.before >= 0) {
        // The original scene stays the same over all tries, so the visibility of its objects is
        // measured once and kept by id. The changed object below is measured anew each time.
        int id = base.elements[static_cast<std::size_t>(c.before)].id;
        auto known = seen.find(id);
        Visibility v = known != seen.end() ? known->second
                                           : seen[id] = MeasureVisibility(base, baseImage, whole,
                                                                          static_cast<std::size_t>(c.before));
        d.hiddenShare = std::max(d.hiddenShare, v.Hidden());
        d.objectArea = screen.Area(v.visible);
    }
    if (c.after >= 0) {
        // `img` covers only u, so u is passed as its place in the scene.
        Visibility v = MeasureVisibility(changed, img.get(), u, static_cast<std::size_t>(c.after));
        d.hiddenShare = std::max(d.hiddenShare, v.Hidden());
        if (c.before < 0) d.objectArea = screen.Area(v.visible);
    }
    if (d.hiddenShare > MAX_HIDDEN_SHARE) return false;
    if (c.colourOnly && d.objectArea < MIN_COLOURED_OBJECT_PX) return false;
    // The same floors for the object's size as each kind of dichromat sees the change.
    for (Vision v : VISIONS)
        if (!Unfair(d.seen[static_cast<std::size_t>(v)], c.colourOnly, d.objectArea).empty()) return false;
    return true;
}

}  // namespace

// The same seed and index lead to the same random draws. Each attempt starts over with a new
// scene, and the loop ends only with the return, once enough fair differences were found. Base and
// differences are then encoded, described in the layout and packed together.
Picture GeneratePicture(std::uint64_t seed, int index, const Bytes& framePng, const Bytes& whitePng,
                        bool keepSurfaces) {
    Picture pic;
    pic.resourceId = PictureResourceId(index);
    for (int attempt = 0;; ++attempt) {
        // Each picture has a block of 1000 stream numbers, so attempt 3 of picture 5 uses 5003 and
        // does not meet another picture's as long as attempts stay below 1000.
        Rng rng = Rng::Derive(seed, "picture", static_cast<std::uint64_t>(index) * 1000 + attempt);
        Scene scene = GenerateScene(rng, index, PICTURE_WIDTH, PICTURE_HEIGHT);
        Surface base = RenderScene(scene);
        double plain = PlainShare(scene, base.get());
        if (std::getenv("DOVETIDE_CONTENT_STATS"))
            std::fprintf(stderr, "%s attempt %d: %s plain %.3f\n", pic.resourceId.c_str(), attempt,
                         ThemeName(scene.theme).c_str(), plain);
        // Too bare a scene is dropped before the costly search; from attempt 200 on it is accepted
        // whatever its share.
        if (plain > MAX_PLAIN_BACKDROP && attempt < 200) continue;
        int target = TargetCount(rng);
        std::vector<DifferenceArea> diffs;
        std::vector<Surface> patches;
        std::vector<int> usedIds;
        std::map<int, Visibility> seen;  // how much of each object of the scene shows
        std::map<std::string, int> perElement;
        int perCell[6] = {0, 0, 0, 0, 0, 0};
        int evaluated = 0;
        // Every rejected draw costs one of the 260 tries, so a difficult scene ends the search
        // with fewer differences than the target.
        for (int tries = 0; tries < 260 && static_cast<int>(diffs.size()) < target; ++tries) {
            // Starts from the original each time, so a patch shows its own change and no other,
            // and a rejected one leaves nothing behind.
            Scene changed = scene;
            Change c;
            if (!Mutate(changed, rng, usedIds, c)) continue;
            if (perElement[c.element] >= MAX_SAME_ELEMENT) continue;
            DifferenceArea d;
            Surface patch;
            std::vector<Rect> taken;
            for (const auto& o : diffs) taken.push_back(o.rect);
            ++evaluated;
            if (!Evaluate(scene, base.get(), changed, c, taken, seen, d, patch)) continue;
            bool overlaps = false;
            // Needed for all kinds of change, as Evaluate looks for overlaps only in some, and
            // there with the object's box instead of the final area.
            for (const auto& o : diffs) overlaps = overlaps || d.rect.Overlaps(o.rect, 6);
            if (overlaps) continue;
            int cell = Cell(d.rect, PICTURE_WIDTH, PICTURE_HEIGHT);
            if (perCell[cell] >= MAX_PER_CELL) continue;
            ++perCell[cell];
            ++perElement[c.element];
            // A new object has no id in the original scene, so there is nothing to block.
            if (c.before >= 0) usedIds.push_back(scene.elements[static_cast<std::size_t>(c.before)].id);
            d.kind = c.kind;
            d.element = c.element;
            d.type = Grade(d);
            patches.push_back(std::move(patch));
            diffs.push_back(std::move(d));
        }
        if (std::getenv("DOVETIDE_CONTENT_STATS"))
            std::fprintf(stderr, "%s attempt %d: %d evaluated, %zu kept\n", pic.resourceId.c_str(), attempt,
                         evaluated, diffs.size());
        if (static_cast<int>(diffs.size()) < MIN_DIFFERENCES) continue;
        pic.theme = ThemeName(scene.theme);
        pic.evening = scene.evening;
        pic.plainBackdrop = plain;

        // Differences in reading order (top to bottom, left to right) get the ids 1..n.
        std::vector<std::size_t> order(diffs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Sorts indices, not the differences, because diffs and patches belong together by
        // position. Rows are bands of 100 pixels: (400, 130) and (50, 180) share band 1, so the
        // second comes first.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Rect &ra = diffs[a].rect, &rb = diffs[b].rect;
            return std::pair(ra.y / 100, ra.x) < std::pair(rb.y / 100, rb.x);
        });
        Surface withDiffs = Copy(base.get());
        int sumTypes = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            DifferenceArea d = std::move(diffs[order[k]]);
            d.id = static_cast<int>(k) + 1;
            // Possible in one image because the areas do not overlap; otherwise a patch would wipe
            // out part of its neighbour.
            Paste(withDiffs.get(), patches[order[k]].get(), d.rect.x, d.rect.y);
            d.patchPng = EncodePngOpaque(patches[order[k]].get());
            sumTypes += d.type;
            pic.differences.push_back(std::move(d));
        }
        double mean = static_cast<double>(sumTypes) / static_cast<double>(pic.differences.size());
        // Types 0, 1, 1, 2, 0 have a mean of 0.8, which gives 1. The grade below needs the
        // complete list of differences, so it comes after the loop.
        pic.difficulty = mean < 0.67 ? 0 : mean < 1.34 ? 1 : 2;
        pic.grade = PictureGrade(pic.differences);
        TakeComposition(scene, pic);
        pic.basePng = EncodePngOpaque(base.get());

        auto& L = pic.layout;
        L["format"] = "dovetide-picture-layout";
        L["version"] = 1;
        L["id"] = pic.resourceId;
        L["width"] = pic.width;
        L["height"] = pic.height;
        // Image names in the layout have no extension, while the archive entries below add .png.
        // CheckPictureBundle looks the images up by these names, so both sides have to change
        // together.
        L["image"] = pic.resourceId + "_base";
        L["difficulty"] = pic.difficulty;
        L["theme"] = pic.theme;
        L["evening"] = pic.evening;
        L["frame_sprite"] = "diff_frame";
        L["mask_sprite"] = "white";
        L["differences"] = nlohmann::ordered_json::array();
        auto round1 = [](double v) { return std::round(v * 10) / 10; };
        engine::BundleArchiveWriter writer;
        for (const auto& d : pic.differences) {
            std::string image = pic.resourceId + "_diff_" + std::to_string(d.id);
            L["differences"].push_back({{"id", d.id},
                                        {"difference_type", d.type},
                                        {"kind", d.kind},
                                        {"element", d.element},
                                        {"image", image},
                                        {"rect", RectJson(d.rect)},
                                        {"polygon", Octagon(d.rect, pic.width, pic.height)},
                                        {"frame", RectJson(d.frame)},
                                        {"visible_pixels", d.visiblePixels},
                                        {"delta_e", round1(d.meanDeltaE)},
                                        {"lightness_pixels", d.lightnessPixels},
                                        {"visible_area_px", round1(d.visibleArea)},
                                        {"smaller_side_px", round1(d.smallerSide)},
                                        {"object_area_px", round1(d.objectArea)},
                                        {"hidden_share", std::round(d.hiddenShare * 100) / 100},
                                        {"colour_only", d.colourOnly}});
            writer.Add(image + ".png", d.patchPng);
        }
        writer.Add(pic.resourceId + ".json", L.dump(1) + "\n");
        writer.Add(pic.resourceId + "_base.png", pic.basePng);
        writer.Add("diff_frame.png", framePng);
        writer.Add("white.png", whitePng);
        // When the archive cannot be finished, the bundle is left empty and no other sign is given
        // here.
        pic.bundle = writer.Finish().value_or(Bytes{});
        // The surfaces are moved out only after the encoding above has used them; without the flag
        // they are freed on return.
        if (keepSurfaces) {
            pic.base = std::move(base);
            pic.withDiffs = std::move(withDiffs);
        }
        return pic;
    }
}

// Returns all problems found, each led by the bundle's name, and an empty list when there are
// none. It stops early only when the layout, the base image or the list of differences is missing.
// A negative expectedCount skips the comparison with the content's number.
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
    // Rebuilds the changed copy from the base and the patches, so that the checks below work on
    // the pixels themselves.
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
        const auto& fr = d["frame"];
        // A missing x or y is read as -1 and so fails here too.
        if (!fr.is_object() || fr.value("x", -1) < 0 || fr.value("y", -1) < 0 ||
            fr.value("x", 0) + fr.value("w", 0) > width || fr.value("y", 0) + fr.value("h", 0) > height)
            fail(tag + ": ring outside the picture");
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
        // Compares the polygon's outermost coordinates with the rectangle, which is why Octagon
        // pads before it cuts the corners.
        if (poly.size() < 3 || minX > r.x || minY > r.y || maxX < r.x + r.w || maxY < r.y + r.h)
            fail(tag + ": tap polygon does not surround the patch");
        auto patchAsset = bundle.LoadTexture(d.value("image", std::string()));
        Surface patch = patchAsset ? DecodePng(patchAsset->bytes) : nullptr;
        // Without a usable patch the area keeps the base's pixels, so the loop below reports it as
        // not visible as well.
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
    std::map<std::string, int> perElement;
    int perCell[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ChangeStats s = MeasureChange(base.get(), composite.get(), rects[i]);
        // Summed over the areas and compared at the end with the change of the whole picture: 2000
        // and 3000 inside must equal 5000 in all. A changed pixel shared by two areas is counted
        // twice and also breaks the equality.
        inside += s.changedPixels;
        std::string tag = "difference " + std::to_string(i + 1);
        const auto& d = list[i];
        const bool colourOnly = d.value("colour_only", false);
        const double objectArea = d.value("object_area_px", 0.0);
        // Judged as each vision sees it; one unfair to every eye is told once.
        auto missed = Unfair(ToScreen(s), colourOnly, objectArea);
        for (const char* why : missed) fail(tag + ": " + why);
        if (missed.empty()) {
            for (Vision v : VISIONS) {
                if (v == Vision::Normal) continue;
                ChangeStats seen = MeasureChange(base.get(), composite.get(), rects[i], v);
                for (const char* why : Unfair(ToScreen(seen), colourOnly, objectArea))
                    fail(tag + ": " + why + " for " + VisionName(v));
            }
        }
        // A layout without this figure is read as 1, fully hidden.
        if (d.value("hidden_share", 1.0) > MAX_HIDDEN_SHARE) fail(tag + ": changed object mostly hidden");
        ++perElement[d.value("element", std::string())];
        ++perCell[Cell(rects[i], width, height)];
    }
    if (static_cast<int>(list.size()) < MIN_DIFFERENCES || static_cast<int>(list.size()) > MAX_DIFFERENCES)
        fail("has " + std::to_string(list.size()) + " differences");
    for (const auto& [element, n] : perElement)
        if (n > MAX_SAME_ELEMENT) fail(std::to_string(n) + " differences on objects of the kind " + element);
    for (int n : perCell)
        if (n > MAX_PER_CELL) fail("differences crowd into one part of the frame");
    if (whole.changedPixels != inside) fail("the copies differ outside the difference areas");
    return problems;
}

}  // namespace content
