#pragma once
// The art of the match result, packed into the atlas "ui_result" in the style of the other atlases
// (rounded shapes, a darker outline, a soft highlight; no text): the result panel and its total
// line, the win scene (a sunburst, the cup, the house, the league badge) and the lose scene (storm
// clouds, the cracked cup, the lightning bolt), and the sparkle of the effects' particles. Each figure comes with its animation (clips
// "start" and "idle"; the cracked cup's "start" carries the "lightning" events), shipped as text
// resources named "<sprite>_animation".

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/Atlas.h"

namespace content {

AtlasImage DrawResultAtlas();
// (resource id, animation document) of every figure.
std::vector<std::pair<std::string, nlohmann::json>> BuildResultAnimations();

}  // namespace content
