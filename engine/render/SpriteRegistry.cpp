#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/JsonNumbers.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/Png.h"

namespace engine {

SpritePtr SpriteRegistry::LoadTexture(const std::filesystem::path& path, std::string name) {
    auto bytes = ReadFileOrLog(path);
    if (!bytes) return nullptr;
    if (name.empty()) name = path.stem().string();
    auto texture = _renderer.CreateTextureFromPng(*bytes, path.string());
    if (!texture) return nullptr;
    auto sprite = MakeSprite(std::move(texture), name);
    Add(sprite);
    return sprite;
}

SpritePtr SpriteRegistry::LoadTexture(std::span<const std::uint8_t> pngBytes, std::string name) {
    auto texture = _renderer.CreateTextureFromPng(pngBytes, name);
    if (!texture) return nullptr;
    auto sprite = MakeSprite(std::move(texture), std::move(name));
    Add(sprite);
    return sprite;
}

int SpriteRegistry::LoadAtlas(const std::filesystem::path& pngPath, const std::filesystem::path& jsonPath) {
    auto png = ReadFileOrLog(pngPath);
    if (!png) return 0;
    auto json = ReadFileOrLog(jsonPath);
    if (!json) return 0;
    return LoadAtlas(*png, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()),
                     pngPath.string());
}

int SpriteRegistry::LoadAtlas(std::span<const std::uint8_t> pngBytes, std::string_view json,
                              std::string atlasName) {
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        PlatformLog::Error("Atlas " + atlasName + ": the JSON has no \"sprites\" object");
        return 0;
    }
    auto pixels = DecodePng(pngBytes, atlasName);
    if (!pixels) return 0;
    auto texture = _renderer.CreateTexture(*pixels, atlasName);
    if (!texture) return 0;
    int added = 0;
    for (const auto& item : doc["sprites"].items()) {
        const std::string& name = item.key();
        const nlohmann::json& e = item.value();
        // A member that is absent, not a number or outside the range of its type counts as missing.
        const auto integer = [&e](const char* key, int fallback) {
            const auto value = e.is_object() && e.contains(key) ? JsonIntegerOf<int>(e[key]) : std::nullopt;
            return value.value_or(fallback);
        };
        const auto number = [&e](const char* key, float fallback) {
            const auto value = e.is_object() && e.contains(key) ? JsonFloatOf(e[key]) : std::nullopt;
            return value.value_or(fallback);
        };
        const int x = integer("x", -1), y = integer("y", -1);
        const int w = integer("w", 0), h = integer("h", 0);
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > texture->Width() - x || h > texture->Height() - y) {
            PlatformLog::Error("Atlas " + atlasName + ": entry " + name +
                               " has no rectangle inside the image");
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->texture = texture;
        sprite->rect = {x, y, w, h};
        // An opaque sprite is drawn without blending even when its neighbours on the sheet are not.
        if (!texture->Opaque() && pixels->OpaqueRect(x, y, w, h)) texture->MarkOpaqueRegion(x, y, w, h);
        if (e.contains("border") && e["border"].is_array() && e["border"].size() == 4) {
            const auto& b = e["border"];
            const auto l = JsonFloatOf(b[0]), t = JsonFloatOf(b[1]), r = JsonFloatOf(b[2]),
                       bo = JsonFloatOf(b[3]);
            if (l && t && r && bo)
                // Written as left, top, right, bottom (the order the content toolchain uses).
                sprite->border = {.left = *l, .bottom = *bo, .right = *r, .top = *t};
        }
        if (e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2) {
            const auto px = JsonFloatOf(e["pivot"][0]), py = JsonFloatOf(e["pivot"][1]);
            if (px && py) sprite->pivot = {*px, *py};
        }
        sprite->pixelsPerUnit = std::max(0.0001f, number("ppu", 1));
        Add(std::move(sprite));
        ++added;
    }
    return added;
}

void SpriteRegistry::Add(SpritePtr sprite) {
    if (!sprite) return;
    const std::string name = sprite->name;
    _sprites[name] = std::move(sprite);
}

bool SpriteRegistry::Remove(const std::string& name) {
    return _sprites.erase(name) != 0;
}

SpritePtr SpriteRegistry::Find(const std::string& name) const {
    auto sprite = TryFind(name);
    if (!sprite) PlatformLog::Warning("Sprite not found: " + name);
    return sprite;
}

SpritePtr SpriteRegistry::TryFind(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_sprites.size());
    for (const auto& [name, _] : _sprites) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
