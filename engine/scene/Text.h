#pragma once
// A text: UTF-8 drawn with a font of the scene's font library, in the node's rectangle.
//
// Alignment places the block of lines in the rectangle (and each line within the block); wrapping
// breaks lines at the rectangle's width (overflowing text is drawn, not cut); character spacing adds
// units between characters; the case option shows the text in upper or lower case (Latin and
// Cyrillic). The preferred width is the widest line without wrapping, the preferred height the
// height of the wrapped block. The rasterised text is cached and made again only when the text,
// its look or its scale on screen changes. A missing font logs a not-found line once and draws
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Graphic.h"

namespace engine {

class Renderer;
class FontLibrary;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextCase { None, Upper, Lower };

std::string ToUpperCase(const std::string& utf8);
std::string ToLowerCase(const std::string& utf8);

class Text : public Graphic {
  public:
    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The text as drawn (with the case option applied).
    std::string DisplayedText() const;

    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool on) { _wrap = on; }
    float CharacterSpacing() const { return _spacing; }
    void SetCharacterSpacing(float units) { _spacing = units; }
    TextCase Case() const { return _case; }
    void SetCase(TextCase c) { _case = c; }

    // Need the scene's font library; 0 without one.
    float PreferredWidth();
    float PreferredHeight();
    // The lines as laid out for the current rectangle.
    const std::vector<std::string>& Lines();

    void Draw(DrawContext& ctx, const DrawItem& item) override;

  private:
    FontLibrary* Fonts() const;
    const std::vector<std::string>& LayOut(FontLibrary& fonts, float width);

    std::string _text;
    std::string _font = "DejaVuSans";
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _wrap = true;
    float _spacing = 0;
    TextCase _case = TextCase::None;

    // Layout cache.
    struct LayoutKey {
        std::string text, font;
        float size = -1, spacing = 0, width = -1;
        bool operator==(const LayoutKey&) const = default;
    } _layoutKey;
    std::vector<std::string> _lines;
    std::uint64_t _layoutVersion = 0;

    // Texture cache.
    std::shared_ptr<Texture> _texture;
    const Renderer* _textureRenderer = nullptr;
    std::uint64_t _textureVersion = ~0ull;
    float _texturePixelSize = 0;
    int _textureAlign = -1;
};

}  // namespace engine
