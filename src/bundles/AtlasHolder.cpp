/*
 * Searches the atlases in turn, passing over null entries; RequestImage logs a miss, while
 * ContainsSprite answers without logging, which suits a mere test.
 */
#include "bundles/AtlasHolder.h"

#include "engine/log/PlatformLog.h"

engine::SpritePtr AtlasHolder::RequestImage(const std::string& name) const {
    for (const Atlas& atlas : atlases)
        if (atlas)
            if (engine::SpritePtr sprite = atlas->TryFind(name)) return sprite;
    engine::PlatformLog::Error("Can't find sprite: " + name);
    return nullptr;
}

bool AtlasHolder::ContainsSprite(const std::string& name) const {
    for (const Atlas& atlas : atlases)
        if (atlas && atlas->Contains(name)) return true;
    return false;
}
