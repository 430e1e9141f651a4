#pragma once
// The interface art: sprites drawn with cairo in one flat style (rounded shapes, a darker outline
// and a soft highlight), packed into sprite atlases (a PNG plus the atlas JSON described in
// engine/bundle/AssetBundle.h). No text is drawn into a sprite, except the game's name in the logo.

#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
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
// Stand-alone sprites that picture bundles carry.
Bytes DrawFrameSprite();
Bytes DrawWhiteSprite();

}  // namespace content
