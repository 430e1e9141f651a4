#pragma once
// Fonts by name (SDL2_ttf): measuring, line wrapping and rasterising of UTF-8 text.
//
// A font name is a file stem: "DejaVuSans" is DejaVuSans.ttf in one of the font folders (the DejaVu
// fonts of fonts-dejavu-core by default: Latin and Cyrillic), or a name added from a file or from
// bytes. Sizes are in pixels at scale 1 and are rounded to whole pixels. A missing font is logged
// once ("Font not found: NAME") and measures and draws nothing.
//
// A font file is read once, when the font is first used; every size is opened from those bytes.
//
// Character spacing adds that many pixels between characters (kerning is then not applied).
// Rasterised text is white with its coverage in alpha, for tinting by the caller.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

struct _TTF_Font;

namespace engine {

enum class TextHAlign { Left, Center, Right };

class FontLibrary {
  public:
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kDefaultFont = "DejaVuSans";

    explicit FontLibrary(std::vector<std::filesystem::path> folders = {kDefaultFolder});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    void AddFontFile(std::string name, std::filesystem::path path);
    void AddFontBytes(std::string name, std::vector<std::uint8_t> bytes);
    // Opens the font at a default size to check that it exists (logs when it does not).
    bool Has(const std::string& name);

    // Width of one line; 0 for a missing font.
    float LineWidth(const std::string& font, float size, std::string_view text, float spacing = 0);
    // Distance between baselines of consecutive lines, and the height of one line.
    float LineSkip(const std::string& font, float size);
    float LineHeight(const std::string& font, float size);
    // Height of a block of `lines` lines.
    float BlockHeight(const std::string& font, float size, std::size_t lines);

    // Splits at newlines and, when maxWidth > 0, wraps at spaces (breaking words longer than a line).
    std::vector<std::string> Wrap(const std::string& font, float size, std::string_view text, float spacing,
                                  float maxWidth);

    // Draws the lines one under another, each aligned within the widest. nullopt for a missing font
    // or when there is nothing to draw.
    std::optional<PixelBuffer> Rasterize(const std::string& font, float size,
                                         const std::vector<std::string>& lines, float spacing,
                                         TextHAlign align);

  private:
    _TTF_Font* Open(const std::string& name, int size);
    std::optional<std::filesystem::path> Locate(const std::string& name) const;

    std::vector<std::filesystem::path> _folders;
    std::map<std::string, std::filesystem::path> _files;
    std::map<std::string, std::vector<std::uint8_t>> _bytes;
    std::map<std::pair<std::string, int>, _TTF_Font*> _open;
    std::set<std::string> _missing;
    bool _ttfInit = false;
};

}  // namespace engine
