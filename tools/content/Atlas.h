#pragma once
// The interface art: sprites drawn with cairo in one flat style (rounded shapes, a darker outline
// and a soft highlight), packed into sprite atlases (a PNG plus the atlas JSON described in
// engine/bundle/AssetBundle.h). No text is drawn into a sprite, except the game's name in the logo.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "tools/content/DrawKit.h"
#include "tools/content/Raster.h"

namespace content {

struct AtlasImage {
    std::string name;  // atlas name: "ui_common", "ui_icons", "ui_vanity", "map"
    engine::SpriteAtlas atlas;
    Bytes png;
    Bytes json;
};

struct ArtOptions {
    int iconsMaxCount = 12;
    std::vector<int> discounts;              // "{n}_discount" sprites
    std::vector<std::string> leagues;        // league sprite ids
    std::vector<std::string> vanitySprites;  // ids of vanity grade visuals and icons
    std::vector<std::string> promoSprites;
};

std::vector<AtlasImage> DrawAtlases(const ArtOptions& options);

// Where each rectangle of `sizes` (width, height) stands on one sheet, `pad` pixels from its
// neighbours and from the sheet's edges. The sheet is as small in area as a skyline layout finds
// among the widths from the widest rectangle up to `maxWidth`; its height is what the layout needs
// (not rounded to a power of two). The same sizes always give the same layout.
struct SheetLayout {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> at;  // top-left corner of each rectangle, in the order given
};
SheetLayout LayOutSheet(const std::vector<std::pair<int, int>>& sizes, int pad, int maxWidth = 4096);
// Places the sprites on one sheet (LayOutSheet) and paints them, each clipped to its rectangle.
struct SheetSprite {
    std::string name;
    int w = 0, h = 0;
    Painter paint;
    int border[4] = {0, 0, 0, 0};
};
AtlasImage PackSheet(const std::string& name, const std::vector<SheetSprite>& sprites);
// Stand-alone sprites that picture bundles carry.
Bytes DrawFrameSprite();
Bytes DrawWhiteSprite();

}  // namespace content
