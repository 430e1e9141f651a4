/*
 * Turns an image's settings into quads or a triangle fan in output pixels. Draw works out the
 * local rectangle around the pivot, then picks one path: a whole quad, up to nine slices, a
 * cropped quad for straight fills, or a fan for radial ones. Geometry is built in local space with
 * y up and passes through the item's transform last, while texture rows grow downwards, so each
 * path flips the vertical source coordinate. Quads take their source in texture pixels, the fan
 * takes coordinates divided by the texture's size.
 */
#include "engine/scene/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// The determinant is the area factor, so scales of 2 and 8 give 4. Mirroring makes it negative,
// hence the absolute value.
float PixelScale(const Affine& m) {
    return std::sqrt(std::abs(m.Determinant()));
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Serves both for local rectangles and for normalised sprite coordinates; y0 is the bottom in
// either case.
struct Box {
    float x0, y0, x1, y1;
};

// Draws the part `uv` (normalised sprite coordinates, v up) of the sprite over the local box.
void Quad(DrawContext& ctx, const DrawItem& item, const Sprite* sprite, Box box, Box uv, Color color) {
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
    // Corners run top left, top right, bottom right, bottom left in local space, matching a source
    // rectangle whose first row is the top one.
    const Vec2 corners[4] = {item.toPixels.Apply({box.x0, box.y1}), item.toPixels.Apply({box.x1, box.y1}),
                             item.toPixels.Apply({box.x1, box.y0}), item.toPixels.Apply({box.x0, box.y0})};
    SourceRect src;
    if (sprite) {
        const auto& r = sprite->rect;
        // Flips v. For a sprite at y 10 with height 20, the bottom quarter (v from 0 to 0.25)
        // starts at 10 + 0.75 * 20 = 25 and is 5 rows high.
        src = {r.x + uv.x0 * r.w, r.y + (1 - uv.y1) * r.h, (uv.x1 - uv.x0) * r.w, (uv.y1 - uv.y0) * r.h};
    }
    ctx.renderer.DrawQuad(sprite ? sprite->texture.get() : nullptr, src, corners, color);
}

// Nine slices of `sprite` over the box. Each slice reads exactly its part of the sprite (whole
// texture pixels when the borders are whole). Under a transform without rotation the slice edges
// are snapped to whole output pixels, so neighbouring slices share their edges exactly: no gap and
// no overlap between them, whatever the position and scale.
void DrawSliced(DrawContext& ctx, const DrawItem& item, const Sprite& sprite, Box box, Color color,
                bool fillCenter) {
    const float ppu = sprite.pixelsPerUnit;
    const SpriteBorder& border = sprite.border;
    float l = border.left / ppu, r = border.right / ppu;
    float b = border.bottom / ppu, t = border.top / ppu;
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    // Borders too wide for the box shrink by one common factor: 30 and 10 in a width of 20 become
    // 15 and 5. The test for a positive sum prevents a division by zero when the box has a
    // negative width and there are no borders.
    if (l + r > w && l + r > 0) {
        const float k = w / (l + r);
        l *= k, r *= k;
    }
    if (b + t > h && b + t > 0) {
        const float k = h / (b + t);
        b *= k, t *= k;
    }
    const float xs[4] = {box.x0, box.x0 + l, box.x1 - r, box.x1};
    const float ys[4] = {box.y0, box.y0 + b, box.y1 - t, box.y1};
    // Source edges in texture pixels: columns left to right, rows from the sprite's bottom up
    // (texture rows grow downwards).
    const PixelRect& s = sprite.rect;
    // The source keeps the full borders even when the drawn ones were shrunk, so corners are
    // scaled down, not cropped.
    const float sx[4] = {static_cast<float>(s.x), s.x + border.left, s.x + s.w - border.right,
                         static_cast<float>(s.x + s.w)};
    const float sy[4] = {static_cast<float>(s.y + s.h), s.y + s.h - border.bottom, s.y + border.top,
                         static_cast<float>(s.y)};

    const Affine& m = item.toPixels;
    const bool snap = m.AxisAligned();
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        // Leaves out the b and c terms, so these values hold only for an axis-aligned transform;
        // the other branch below uses Apply instead.
        px[i] = m.a * xs[i] + m.tx;
        py[i] = m.d * ys[i] + m.ty;
        // Rounds halves upwards on both sides of zero (2.5 to 3, -2.5 to -2), so edges a whole
        // number of pixels apart stay that far apart.
        if (snap) px[i] = std::floor(px[i] + 0.5f), py[i] = std::floor(py[i] + 0.5f);
    }
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            const SourceRect src{sx[ix], sy[iy + 1], sx[ix + 1] - sx[ix], sy[iy] - sy[iy + 1]};
            if (src.w <= 0 || src.h <= 0) continue;
            if (snap) {
                // A thin slice can collapse to nothing once snapped. The test is for equality
                // because a negative scale makes the edges run in descending order, and those
                // slices still have to be drawn.
                if (px[ix] == px[ix + 1] || py[iy] == py[iy + 1]) continue;
                const Vec2 corners[4] = {
                    {px[ix], py[iy + 1]}, {px[ix + 1], py[iy + 1]}, {px[ix + 1], py[iy]}, {px[ix], py[iy]}};
                ctx.renderer.DrawQuad(sprite.texture.get(), src, corners, color);
            } else {
                const Vec2 corners[4] = {m.Apply({xs[ix], ys[iy + 1]}), m.Apply({xs[ix + 1], ys[iy + 1]}),
                                         m.Apply({xs[ix + 1], ys[iy]}), m.Apply({xs[ix], ys[iy]})};
                ctx.renderer.DrawQuad(sprite.texture.get(), src, corners, color);
            }
        }
}

// The point where a ray from c (inside or on the border of the box) leaves the box.
Vec2 Exit(Box b, Vec2 c, float degrees) {
    const float r = degrees * kPi / 180.0f;
    const Vec2 d{std::cos(r), std::sin(r)};
    // Directions almost parallel to a side ignore it. At 90 degrees the float cosine is a tiny
    // negative number, and for a point on the left border the distance to that border would come
    // out as 0, so the ray would end where it starts.
    constexpr float eps = 1e-5f;
    // Distance to the nearest side the ray heads for. From the centre of a box reaching from -1 to
    // 1, 45 degrees gives 1 / 0.707 = 1.414 and the point (1, 1).
    float t = 1e30f;
    if (d.x > eps) t = std::min(t, (b.x1 - c.x) / d.x);
    if (d.x < -eps) t = std::min(t, (b.x0 - c.x) / d.x);
    if (d.y > eps) t = std::min(t, (b.y1 - c.y) / d.y);
    if (d.y < -eps) t = std::min(t, (b.y0 - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return {c.x + d.x * t, c.y + d.y * t};
}

}  // namespace

bool Image::SetSprite(const std::string& name) {
    Scene* scene = GetNode().GetScene();
    SpritePtr sprite = scene ? scene->FindSprite(name) : nullptr;
    if (!scene) Scene::LogSpriteNotFound(name);
    // A failed lookup also drops the previous sprite. The flag tells this case, where Draw draws
    // nothing, from an image that was never given a sprite and draws a plain rectangle.
    _sprite = sprite;
    _spriteMissing = sprite == nullptr;
    return sprite != nullptr;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    // Converts texture pixels to local units: 200 pixels at 100 per unit become 2. Without a
    // sprite the node keeps its size.
    if (_sprite) GetNode().SetSize(_sprite->Size() / _sprite->pixelsPerUnit);
}

void Image::Draw(DrawContext& ctx, const DrawItem& item) {
    Color color = GetColor();
    color.a *= item.alpha;
    if (color.a <= 0) return;
    const Sprite* sprite = _sprite.get();
    if (!sprite && _spriteMissing) return;
    // The pivot is the local origin: a width of 100 with pivot 0.5 spans -50 to 50.
    Box box{-item.pivot.x * item.size.x, -item.pivot.y * item.size.y, 0, 0};
    box.x1 = box.x0 + item.size.x;
    box.y1 = box.y0 + item.size.y;
    const Box full{0, 0, 1, 1};

    // Sliced without borders is drawn as Simple, aspect setting included. This also guarantees
    // that DrawSliced below gets a sprite that is not null.
    if (_type == ImageType::Simple || (_type == ImageType::Sliced && (!sprite || !sprite->border.Any()))) {
        if (_preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0) {
            const float aspect = static_cast<float>(sprite->rect.w) / static_cast<float>(sprite->rect.h);
            const float w = box.x1 - box.x0, h = box.y1 - box.y0;
            // Fits the sprite inside the box and centres it. A 2:1 sprite in a 100 by 100 box
            // takes the else branch and becomes 100 by 50, with 25 left free above and below.
            if (w / std::max(h, 1e-6f) > aspect) {
                const float nw = h * aspect, cx = (box.x0 + box.x1) * 0.5f;
                box.x0 = cx - nw * 0.5f, box.x1 = cx + nw * 0.5f;
            } else {
                const float nh = w / aspect, cy = (box.y0 + box.y1) * 0.5f;
                box.y0 = cy - nh * 0.5f, box.y1 = cy + nh * 0.5f;
            }
        }
        Quad(ctx, item, sprite, box, full, color);
        return;
    }

    if (_type == ImageType::Sliced) {
        DrawSliced(ctx, item, *sprite, box, color, _fillCenter);
        return;
    }

    // Filled.
    const float f = _fillAmount;
    if (f <= 0) return;
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (_fillMethod == FillMethod::Horizontal) {
        // Box and source are cropped together, so the picture is cut, not squeezed: at 0.25 from
        // the right, the right quarter of the box shows u from 0.75 to 1. Any origin other than 1
        // counts as 0.
        Box b = box, uv = full;
        if (_fillOrigin == 1)
            b.x0 = box.x1 - w * f, uv.x0 = 1 - f;
        else
            b.x1 = box.x0 + w * f, uv.x1 = f;
        Quad(ctx, item, sprite, b, uv, color);
        return;
    }
    if (_fillMethod == FillMethod::Vertical) {
        Box b = box, uv = full;
        if (_fillOrigin == 1)
            b.y0 = box.y1 - h * f, uv.y0 = 1 - f;
        else
            b.y1 = box.y0 + h * f, uv.y1 = f;
        Quad(ctx, item, sprite, b, uv, color);
        return;
    }
    if (f >= 1) {
        Quad(ctx, item, sprite, box, full, color);
        return;
    }

    // Radial: a fan around the centre point, from the start angle over f of the sweep.
    const int origin = ((_fillOrigin % 4) + 4) % 4;
    const float dir = _clockwise ? -1.0f : 1.0f;
    Vec2 c;
    float inward = 0, sweep = 360;
    if (_fillMethod == FillMethod::Radial90) {
        static const float kInward[4] = {45, -45, -135, 135};
        const Vec2 corners[4] = {{box.x0, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}, {box.x1, box.y0}};
        c = corners[origin], inward = kInward[origin], sweep = 90;
    } else if (_fillMethod == FillMethod::Radial180) {
        static const float kInward[4] = {90, 0, -90, 180};
        const float cx = (box.x0 + box.x1) * 0.5f, cy = (box.y0 + box.y1) * 0.5f;
        const Vec2 mids[4] = {{cx, box.y0}, {box.x0, cy}, {cx, box.y1}, {box.x1, cy}};
        c = mids[origin], inward = kInward[origin], sweep = 180;
    } else {
        static const float kStart[4] = {-90, 0, 90, 180};
        c = {(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f};
        inward = kStart[origin];
    }
    // Around a corner or an edge the sweep is centred on the inward direction.
    const float start = _fillMethod == FillMethod::Radial360 ? inward : inward - dir * sweep * 0.5f;
    const float end = sweep * f;

    std::vector<std::pair<float, Vec2>> points;  // (sweep parameter, point)
    points.push_back({0, Exit(box, c, start)});
    const Vec2 corners[4] = {{box.x0, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}, {box.x1, box.y0}};
    // Box corners inside the sweep must become fan points, or the outline would cut straight
    // across them.
    for (const Vec2& k : corners) {
        const Vec2 d = k - c;
        // For Radial90 one corner is the centre itself and has no direction.
        if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) continue;
        const float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Degrees turned from the start in the sweep's direction, brought into 0 to 360. With
        // start -90, clockwise, a corner at 135 gives -225, then 135.
        float u = std::fmod((angle - start) * dir, 360.0f);
        if (u < 0) u += 360;
        if (u > 1e-3f && u < end) points.push_back({u, k});
    }
    points.push_back({end, Exit(box, c, start + dir * end)});
    // The corners come in a fixed order that need not follow the sweep. The first and last points
    // are the ends of the sweep and stay in place.
    std::sort(points.begin() + 1, points.end() - 1,
              [](const auto& p, const auto& q) { return p.first < q.first; });

    const float texW = sprite ? static_cast<float>(sprite->texture->Width()) : 1;
    const float texH = sprite ? static_cast<float>(sprite->texture->Height()) : 1;
    auto vertex = [&](Vec2 p) {
        Vertex v;
        v.position = item.toPixels.Apply(p);
        v.color = color;
        if (sprite) {
            const auto& r = sprite->rect;
            // Texture coordinates follow from the position in the box, so the picture stays still
            // while the fill amount changes.
            const float u = (p.x - box.x0) / w, vv = (p.y - box.y0) / h;
            v.uv = {(r.x + u * r.w) / texW, (r.y + (1 - vv) * r.h) / texH};
        }
        return v;
    };
    ctx.vertices.clear();
    ctx.indices.clear();
    ctx.vertices.push_back(vertex(c));
    for (const auto& p : points) ctx.vertices.push_back(vertex(p.second));
    // Each triangle joins the centre, vertex 0, to two neighbouring outline points. A half-filled
    // Radial360 has the centre, two ends and two corners, so five vertices and three triangles.
    for (int i = 1; i + 1 < static_cast<int>(ctx.vertices.size()); ++i) {
        ctx.indices.push_back(0);
        ctx.indices.push_back(i);
        ctx.indices.push_back(i + 1);
    }
    ctx.renderer.DrawTriangles(sprite ? sprite->texture.get() : nullptr, ctx.vertices, ctx.indices);
}

}  // namespace engine
