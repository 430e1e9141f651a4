/*
 * Finds fonts by name, opens them with SDL_ttf at whole pixel sizes, and measures, wraps and
 * rasterizes text with them. Queries go through Open, which caches one result per name and size,
 * failures included, so callers borrow fonts that the library closes. Wrapping and drawing share
 * Measure, so a line that was wrapped to fit is drawn at the width it was measured. Without a
 * usable font, sizes come back as 0, Wrap splits only at newlines, and Rasterize returns nothing.
 */
#include "engine/render/FontLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/PlatformLog.h"
#include "engine/render/Png.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Rounds to the nearest pixel, at least 1: 15.5 gives 16, 0.3 gives 1. Nearby fractional sizes
// therefore share one cached font.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

int SizeOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Width of one line in pixels, with `spacing` between characters.
float Measure(TTF_Font* font, std::string_view text, float spacing) {
    if (text.empty()) return 0;
    // Measured as a whole, the text keeps its kerning; the loop below measures characters alone,
    // without it. Rasterize makes the same split on spacing, and the two must stay in step.
    if (spacing == 0) return static_cast<float>(SizeOf(font, std::string(text)));
    float width = 0;
    int count = 0;
    std::string one;
    for (std::size_t i = 0; i < text.size();) {
        one.clear();
        utf8::Append(one, utf8::Next(text, i));
        width += static_cast<float>(SizeOf(font, one));
        ++count;
    }
    // Spacing goes between characters, not after the last: widths 10, 8 and 10 with spacing 2 give
    // 28 + 4 = 32.
    return width + spacing * static_cast<float>(std::max(0, count - 1));
}

// Copies the coverage of a rendered ARGB surface into `out` at (x, y), keeping the larger alpha.
void Stamp(PixelBuffer& out, SDL_Surface* s, int x0, int y0) {
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int oy = y0 + y;
        if (oy < 0 || oy >= out.height) continue;
        // The pitch is in bytes and may exceed four times the width, so rows are stepped in bytes
        // before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int ox = x0 + x;
            if (ox < 0 || ox >= out.width) continue;
            const std::uint32_t a = row[x] >> 24;
            std::uint32_t& d = out.At(ox, oy);
            // Neighbouring glyph surfaces can overlap. Plain overwriting would let the transparent
            // margin of one erase the edge of another: 200 already there stays when 80 arrives.
            if (a > (d >> 24)) d = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
}

}  // namespace

FontLibrary::FontLibrary(std::vector<std::filesystem::path> folders) : _folders(std::move(folders)) {
    if (TTF_Init() == 0)
        _ttfInit = true;
    else
        PlatformLog::Error(std::string("Cannot initialise SDL_ttf: ") + TTF_GetError());
}

// Fonts must be closed before TTF_Quit, and while `_bytes` still exists, since they read from it.
// Entries for failed opens are null and are skipped.
FontLibrary::~FontLibrary() {
    for (auto& [_, font] : _open)
        if (font) TTF_CloseFont(font);
    if (_ttfInit) TTF_Quit();
}

void FontLibrary::AddFontFile(std::string name, std::filesystem::path path) {
    _missing.erase(name);
    _bytes.erase(name);
    _files[std::move(name)] = std::move(path);
}

void FontLibrary::AddFontBytes(std::string name, std::vector<std::uint8_t> bytes) {
    _missing.erase(name);
    _bytes[std::move(name)] = std::move(bytes);
}

// Registered files win over the folders, which are searched in their given order. A registered
// path is returned unchecked; a folder that cannot be examined counts as not having the font.
std::optional<std::filesystem::path> FontLibrary::Locate(const std::string& name) const {
    if (auto it = _files.find(name); it != _files.end()) return it->second;
    for (const auto& folder : _folders) {
        std::error_code ec;
        auto candidate = folder / (name + ".ttf");
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

TTF_Font* FontLibrary::Open(const std::string& name, int size) {
    if (!_ttfInit) return nullptr;
    const std::string& key = name.empty() ? std::string(kDefaultFont) : name;
    auto it = _open.find({key, size});
    // A cached null also ends here, so a font that failed is not looked up on disk again at every
    // call.
    if (it != _open.end()) return it->second;
    TTF_Font* font = nullptr;
    auto b = _bytes.find(key);
    if (b == _bytes.end())
        // A font file is read once; each size is opened from its bytes.
        if (auto path = Locate(key))
            if (auto bytes = ReadFileOrLog(*path)) b = _bytes.emplace(key, std::move(*bytes)).first;
    if (b != _bytes.end()) {
        // SDL does not copy this memory, and SDL_ttf loads glyphs from it on demand, so the bytes
        // have to outlive the font.
        SDL_RWops* rw = SDL_RWFromConstMem(b->second.data(), static_cast<int>(b->second.size()));
        // The 1 hands `rw` over to SDL_ttf, which closes it with the font, or at once if opening
        // fails.
        font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    }
    // The insert succeeds only for a name not yet in `_missing`, so failing at several sizes logs
    // one warning.
    if (!font && _missing.insert(key).second) PlatformLog::Warning("Font not found: " + key);
    _open[{key, size}] = font;
    return font;
}

// Not a mere lookup: the first call may read the file, log a warning, and leave size 16 in the
// cache.
bool FontLibrary::Has(const std::string& name) {
    return Open(name, 16) != nullptr;
}

float FontLibrary::LineWidth(const std::string& font, float size, std::string_view text, float spacing) {
    TTF_Font* f = Open(font, PixelSize(size));
    return f ? Measure(f, text, spacing) : 0;
}

float FontLibrary::LineSkip(const std::string& font, float size) {
    TTF_Font* f = Open(font, PixelSize(size));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0;
}

float FontLibrary::LineHeight(const std::string& font, float size) {
    TTF_Font* f = Open(font, PixelSize(size));
    return f ? static_cast<float>(TTF_FontHeight(f)) : 0;
}

// The last line counts with its full height, the others with the line skip: 3 lines with skip 20
// and height 18 give 58. Rasterize computes its buffer height the same way.
float FontLibrary::BlockHeight(const std::string& font, float size, std::size_t lines) {
    if (lines == 0) return 0;
    return LineSkip(font, size) * static_cast<float>(lines - 1) + LineHeight(font, size);
}

std::vector<std::string> FontLibrary::Wrap(const std::string& font, float size, std::string_view text,
                                           float spacing, float maxWidth) {
    std::vector<std::string> lines;
    TTF_Font* f = Open(font, PixelSize(size));
    std::size_t start = 0;
    // The `<=` gives empty text one empty line, and "a\n" the lines "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!f || maxWidth <= 0 || Measure(f, paragraph, spacing) <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy wrapping by words; a word wider than the line is broken by characters.
            std::string line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                std::size_t wordEnd = paragraph.find(' ', i);
                if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
                std::string word(paragraph.substr(i, wordEnd - i));
                // Two spaces in a row yield an empty word, which adds one more space here, so
                // inner runs survive. The space at a line break is dropped.
                std::string candidate = line.empty() ? word : line + " " + word;
                if (Measure(f, candidate, spacing) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    if (!line.empty()) lines.push_back(std::move(line));
                    line.clear();
                    if (Measure(f, word, spacing) <= maxWidth) {
                        line = std::move(word);
                    } else {
                        for (std::size_t k = 0; k < word.size();) {
                            std::size_t before = k;
                            std::string next = line;
                            utf8::Append(next, utf8::Next(word, k));
                            // A character wider than the limit still gets a line of its own;
                            // without the empty check it would be retried forever. With 10-pixel
                            // characters and a limit of 25, "abcde" gives "ab" and "cd", and "e"
                            // stays open for the next word.
                            if (!line.empty() && Measure(f, next, spacing) > maxWidth) {
                                lines.push_back(std::move(line));
                                line.clear();
                                k = before;
                                continue;
                            }
                            line = std::move(next);
                        }
                    }
                }
                i = wordEnd + 1;
            }
            lines.push_back(std::move(line));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

std::optional<PixelBuffer> FontLibrary::Rasterize(const std::string& font, float size,
                                                  const std::vector<std::string>& lines, float spacing,
                                                  TextHAlign align) {
    TTF_Font* f = Open(font, PixelSize(size));
    if (!f || lines.empty()) return std::nullopt;
    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(Measure(f, line, spacing));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int skip = TTF_FontLineSkip(f);
    const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
    const int width = static_cast<int>(std::ceil(maxWidth));
    // Lines that are all empty have width 0 and end here.
    if (width <= 0 || height <= 0) return std::nullopt;
    PixelBuffer out(width, height, 0x00FFFFFFu);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // SDL_ttf fails on empty text. The row stays blank, since `y` comes from the line's index.
        if (lines[n].empty()) continue;
        // Alignment is relative to the widest line: at 100 pixels, a line of 60 starts at 20
        // centred and at 40 on the right.
        float x = align == TextHAlign::Left     ? 0
                  : align == TextHAlign::Center ? (maxWidth - widths[n]) * 0.5f
                                                : maxWidth - widths[n];
        const int y = skip * static_cast<int>(n);
        if (spacing == 0) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[n].c_str(), white)) {
                Stamp(out, s, static_cast<int>(std::lround(x)), y);
                SDL_FreeSurface(s);
            }
            continue;
        }
        std::string one;
        for (std::size_t i = 0; i < lines[n].size();) {
            one.clear();
            utf8::Append(one, utf8::Next(lines[n], i));
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, one.c_str(), white)) {
                Stamp(out, s, static_cast<int>(std::lround(x)), y);
                SDL_FreeSurface(s);
            }
            // The position stays fractional and is rounded only when stamping, so errors do not
            // add up: width 10 and spacing 0.4 place characters at 0, 10 and 21.
            x += static_cast<float>(SizeOf(f, one)) + spacing;
        }
    }
    return out;
}

}  // namespace engine
