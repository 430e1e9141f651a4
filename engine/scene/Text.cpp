/*
 * Turns a string into lines and draws them as one textured quad, using two chained caches. LayOut
 * rebuilds the lines when its key differs and raises a version number; Draw compares that version,
 * with the renderer, pixel size and column, to decide whether to rasterise again. Setters only
 * store values, so a change takes effect at the next measurement or Draw.
 */
#include "engine/scene/Text.h"

#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/Utf8.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Works by fixed offsets within ASCII, Latin-1 and Cyrillic; other code points pass through. 0xF7
// is the division sign, which sits among the letters. The range from 0x450 lies 80 above its
// capitals, so 0x451 becomes 0x401.
char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

// Inverse of Upper over the same ranges; here the odd one out is 0xD7, the multiplication sign.
char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::string MapCase(const std::string& s, char32_t (*f)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    // utf8::Next moves i past the code point it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < s.size();) utf8::Append(out, f(utf8::Next(s, i)));
    return out;
}

}  // namespace

std::string ToUpperCase(const std::string& s) {
    return MapCase(s, Upper);
}
std::string ToLowerCase(const std::string& s) {
    return MapCase(s, Lower);
}

std::string Text::DisplayedText() const {
    switch (_case) {
        case TextCase::Upper:
            return ToUpperCase(_text);
        case TextCase::Lower:
            return ToLowerCase(_text);
        default:
            return _text;
    }
}

// Null while the node is in no scene; the measuring methods then answer 0 or an empty list.
FontLibrary* Text::Fonts() const {
    Scene* scene = GetNode().GetScene();
    return scene ? scene->Fonts() : nullptr;
}

const std::vector<std::string>& Text::LayOut(FontLibrary& fonts, float width) {
    // With wrapping off the width enters the key as 0, so resizing the rectangle does not
    // invalidate the lines.
    LayoutKey key{DisplayedText(), _font, _fontSize, _spacing, _wrap ? width : 0};
    if (!(key == _layoutKey)) {
        _lines = fonts.Wrap(_font, _fontSize, key.text, _spacing, key.width);
        // Moved only after Wrap has read key.text.
        _layoutKey = std::move(key);
        ++_layoutVersion;
    }
    return _lines;
}

const std::vector<std::string>& Text::Lines() {
    static const std::vector<std::string> none;
    FontLibrary* fonts = Fonts();
    return fonts ? LayOut(*fonts, GetNode().Size().x) : none;
}

float Text::PreferredWidth() {
    FontLibrary* fonts = Fonts();
    if (!fonts || _text.empty()) return 0;
    float w = 0;
    // Wraps with width 0, as LayOut does when wrapping is off, and bypasses the cache so that
    // measuring does not force a new texture.
    for (const auto& line : fonts->Wrap(_font, _fontSize, DisplayedText(), _spacing, 0))
        w = std::max(w, fonts->LineWidth(_font, _fontSize, line, _spacing));
    return w;
}

float Text::PreferredHeight() {
    FontLibrary* fonts = Fonts();
    if (!fonts || _text.empty()) return 0;
    // Depends on the node's current width, so set the width before asking for the height.
    return fonts->BlockHeight(_font, _fontSize, LayOut(*fonts, GetNode().Size().x).size());
}

void Text::Draw(DrawContext& ctx, const DrawItem& item) {
    if (_text.empty() || !ctx.fonts) return;
    Color color = GetColor();
    color.a *= item.alpha;
    if (color.a <= 0) return;
    const auto& lines = LayOut(*ctx.fonts, item.size.x);
    if (!ctx.renderer.ShowsPixels()) return;

    const float scale = PixelScale(item.toPixels);
    if (scale <= 0) return;
    // Rounding lets tiny scale changes reuse the texture: size 36 at scale 1.5 is rasterised at 54
    // pixels.
    const float pixelSize = std::round(_fontSize * scale);
    // TextAnchor runs row by row, three columns each: LowerCenter is 7, so 7 % 3 = 1 is the centre
    // column and 7 / 3 = 2 the bottom row.
    const int col = static_cast<int>(_alignment) % 3;
    // Colour is not compared, because it is applied when the quad is drawn; a fade therefore
    // reuses the texture.
    if (!_texture || _textureRenderer != &ctx.renderer || _textureVersion != _layoutVersion ||
        _texturePixelSize != pixelSize || _textureAlign != col) {
        _texture.reset();
        auto pixels =
            ctx.fonts->Rasterize(_font, pixelSize, lines, _spacing * scale, static_cast<TextHAlign>(col));
        if (pixels) _texture = ctx.renderer.CreateTexture(*pixels, "text:" + _text.substr(0, 24));
        _textureRenderer = &ctx.renderer;
        _textureVersion = _layoutVersion;
        _texturePixelSize = pixelSize;
        _textureAlign = col;
    }
    if (!_texture) return;

    const float w = static_cast<float>(_texture->Width()) / scale,
                h = static_cast<float>(_texture->Height()) / scale;
    // Lower left corner of the rectangle relative to the pivot: pivot (0.5, 0.5) and size 200 x
    // 100 give (-100, -50).
    const float rx = -item.pivot.x * item.size.x, ry = -item.pivot.y * item.size.y;
    const int row = static_cast<int>(_alignment) / 3;
    const float x0 = col == 0 ? rx : col == 1 ? rx + (item.size.x - w) * 0.5f : rx + item.size.x - w;
    // Top edge of the block, with y pointing up. In the middle row, height 100 and h = 40 give -50
    // + 70 = 20, so the block spans 20 to -20.
    const float y1 = row == 0 ? ry + item.size.y : row == 1 ? ry + (item.size.y + h) * 0.5f : ry + h;
    // Whole output pixels keep the glyphs sharp when the text is not rotated.
    Vec2 corners[4] = {item.toPixels.Apply({x0, y1}), item.toPixels.Apply({x0 + w, y1}),
                       item.toPixels.Apply({x0 + w, y1 - h}), item.toPixels.Apply({x0, y1 - h})};
    // Applies when x keeps its direction and y is flipped. Only the top left corner is rounded;
    // the others follow from the texture's own size, so one texel covers one pixel.
    if (item.toPixels.AxisAligned() && item.toPixels.a > 0 && item.toPixels.d < 0) {
        const Vec2 tl{std::round(corners[0].x), std::round(corners[0].y)};
        const float tw = static_cast<float>(_texture->Width()), th = static_cast<float>(_texture->Height());
        corners[0] = tl, corners[1] = {tl.x + tw, tl.y}, corners[2] = {tl.x + tw, tl.y + th},
        corners[3] = {tl.x, tl.y + th};
    }
    const SourceRect src{0, 0, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())};
    ctx.renderer.DrawQuad(_texture.get(), src, corners, color);
}

}  // namespace engine
