#pragma once
// The generated content for interface tests that draw: the packaged texts and the interface art.
// Without generated content (DOVETIDE_CONTENT_DIR undefined) CONTENT is empty and nothing loads.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/render/SpriteRegistry.h"

namespace ui_test {

#ifdef DOVETIDE_CONTENT_DIR
inline const std::filesystem::path CONTENT = DOVETIDE_CONTENT_DIR;
#else
inline const std::filesystem::path CONTENT;
#endif

// The packaged localization's column `column` (1 English, 2 Russian) by key.
inline std::map<std::string, std::string, std::less<>> LoadTexts(int column) {
    std::map<std::string, std::string, std::less<>> texts;
    std::ifstream file(CONTENT / "packaged" / "Localization" / "BaseLocalization.tsv");
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (static_cast<int>(cells.size()) > column)
            texts[cells[0]] = cells[static_cast<std::size_t>(column)];
    }
    return texts;
}

// The packaged atlas and the atlases of the "ui" bundle (icons, vanity items, the estate map).
inline void LoadArt(engine::SpriteRegistry& sprites) {
    if (CONTENT.empty()) return;
    sprites.LoadAtlas(CONTENT / "packaged" / "Atlases" / "ui_common.png",
                      CONTENT / "packaged" / "Atlases" / "ui_common.atlas.json");
    std::ifstream file(CONTENT / "bundles" / ("android-" DOVETIDE_VERSION) / "ui", std::ios::binary);
    const engine::Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto bundle = bytes.empty() ? nullptr : engine::AssetBundle::FromBytes("ui", bytes);
    if (!bundle) return;
    for (const char* atlas : {"ui_icons", "ui_vanity", "map"}) {
        auto texture = bundle->LoadTexture(std::string(atlas) + ".png");
        auto json = bundle->LoadText(std::string(atlas) + ".atlas.json");
        if (texture && json) sprites.LoadAtlas(texture->bytes, json->Text(), atlas);
    }
}

}  // namespace ui_test
