#pragma once
// The picture layouts of the content, read and built into picture copies.
//
// A layout is a template document of the format "dovetide-picture-layout" travelling in the
// picture's bundle (the bundle is named like the picture; tools/content/Picture.h gives the
// format): the picture's size in reference pixels, its base image, and per difference its id,
// type, detail patch, tap polygon and ring rectangle, in pixels from the top-left corner, y down.
//
// Parse checks the document and gives the layout or the reason it is refused: a wrong format or
// version, a size that is not positive, a difference without a positive rectangle or with a
// polygon of fewer than three points, a type outside EASY..HARD, or ids that do not run 1..n
// without gaps. A refused layout builds an empty copy (no image, no areas) and logs the reason as
// a critical error naming the picture, so a damaged bundle costs that picture only.
//
// Build makes the copy under `root`: root sized to the picture (pivot at its centre) with a
// UIPicture; child "Image" (the base image, the miss receiver); child "Differences" holding one
// node per area ("Difference_<id>": the area's rectangle, a polygon touch shape and a button, with
// children "Image", the detail patch, and "Frame", the ring). Images are looked up in the picture's
// bundle through the resource service; a missing image draws nothing.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "match/DifferenceType.h"

namespace engine {
class Node;
}
class ResourceManager;

struct PictureLayoutArea {
    int id = 0;
    DifferenceType type = DifferenceType::EASY;
    std::string image;
    float x = 0, y = 0, w = 0, h = 0;  // the patch rectangle
    std::vector<engine::Vec2> polygon;
    float frameX = 0, frameY = 0, frameW = 0, frameH = 0;
};

struct PictureLayout {
    static constexpr const char* FORMAT = "dovetide-picture-layout";
    static constexpr int VERSION = 1;

    std::string id;
    float width = 0, height = 0;
    std::string image;
    std::vector<PictureLayoutArea> differences;  // in id order

    // The layout, or nothing with the reason in `error`.
    static std::optional<PictureLayout> Parse(const nlohmann::json& document, std::string* error);
    // A point of the layout (pixels, top-left origin, y down) in the copy's space (centre, y up).
    engine::Vec2 ToLocal(float px, float py) const { return {px - width / 2, height / 2 - py}; }
};

namespace PictureLayoutBuild {
// Builds the copy described by `document` under `root` (see above).
void Build(engine::Node& root, const nlohmann::json& document);
// Makes the resource service build picture layouts with Build.
void Register(ResourceManager& resources);
}  // namespace PictureLayoutBuild
