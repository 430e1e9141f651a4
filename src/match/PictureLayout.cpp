/*
 * Turns a layout document into a finished picture copy in two strict stages. Parse reads the JSON
 * into plain structs and rejects it at the first broken rule, touching no scene nodes. Build then
 * trades the structs for nodes and components, converting top-left pixel positions to centred ones
 * on the way. The small helpers report trouble through return values, so a bad field becomes a
 * refusal or a blank image. Register ties Build to the same format string that Parse demands.
 */
#include "match/PictureLayout.h"

#include <algorithm>

#include "core/Entry.h"
#include "data/BaseResourceData.h"
#include "data/IResourceManager.h"
#include "data/ResourceManager.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/PolygonShape.h"
#include "match/UIDifference.h"
#include "match/UIPicture.h"
#include "ui/SimpleButton.h"

namespace {

using nlohmann::json;

// Writes `out` only on success, so a missing or non-numeric field leaves the caller's value as it
// was. Integers count as numbers too.
bool Number(const json& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

// Reads in the order x, y, w, h and stops at the first bad field, so a false return can leave some
// outputs already overwritten. Callers must discard or refill all four.
bool ReadRect(const json& object, const char* key, float& x, float& y, float& w, float& h) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return false;
    return Number(*it, "x", x) && Number(*it, "y", y) && Number(*it, "w", w) && Number(*it, "h", h) &&
           w > 0 && h > 0;
}

// A missing key and a value of another type both give an empty string, so callers cannot tell the
// two apart.
std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A sprite of the picture's bundle, or null.
engine::SpritePtr BundleSprite(const std::string& bundle, const std::string& name) {
    IResourceManager* resources = Entry::Resources();
    // Parse accepts a layout or difference without an image name, and that empty name ends here as
    // a null sprite.
    if (!resources || name.empty()) return nullptr;
    BaseResourceData record(name, "Pictures\\" + name, bundle, "", ResourceType::Sprite);
    return resources->GetResource<engine::Sprite>(record);
}

// A null sprite still yields a component, with its alpha at 0, so callers can hold a pointer to it
// and give it a sprite later.
engine::Image& AddImage(engine::Node& node, const engine::SpritePtr& sprite, bool raycast) {
    auto& image = node.AddComponent<engine::Image>();
    if (sprite)
        image.SetSprite(sprite);
    else
        image.SetColor({1, 1, 1, 0});
    image.SetRaycastTarget(raycast);
    return image;
}

}  // namespace

std::optional<PictureLayout> PictureLayout::Parse(const json& document, std::string* error) {
    // Callers may pass a null `error` when they do not need the reason.
    auto fail = [&](std::string why) -> std::optional<PictureLayout> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!document.is_object() || Text(document, "format") != FORMAT) return fail("not a picture layout");
    // The integer test comes before the comparison, so a version written as 1.0 is refused
    // although it equals 1.
    if (auto v = document.find("version"); v == document.end() || !v->is_number_integer() || *v != VERSION)
        return fail("unsupported layout version");
    PictureLayout layout;
    layout.id = Text(document, "id");
    layout.image = Text(document, "image");
    if (!Number(document, "width", layout.width) || !Number(document, "height", layout.height) ||
        layout.width <= 0 || layout.height <= 0)
        return fail("the picture has no size");
    auto list = document.find("differences");
    if (list == document.end() || !list->is_array()) return fail("the layout lists no differences");
    for (const json& entry : *list) {
        PictureLayoutArea area;
        // For an entry that is not an object, find gives end(), so such an entry is refused here
        // as one without an id.
        auto id = entry.find("id");
        auto type = entry.find("difference_type");
        if (id == entry.end() || !id->is_number_integer() || type == entry.end() ||
            !type->is_number_integer())
            return fail("a difference without id or type");
        area.id = id->get<int>();
        // The range is checked before the cast, so the enum never holds a number outside 0..2.
        const int t = type->get<int>();
        if (t < 0 || t > 2) return fail("difference " + std::to_string(area.id) + " has an unknown type");
        area.type = static_cast<DifferenceType>(t);
        area.image = Text(entry, "image");
        if (!ReadRect(entry, "rect", area.x, area.y, area.w, area.h))
            return fail("difference " + std::to_string(area.id) + " has no rectangle");
        // The frame is optional. A frame such as x 5, y 5, w 0, h 9 is read in full before its
        // width fails it, which is why the fallback replaces all four values and not just the
        // missing ones.
        if (!ReadRect(entry, "frame", area.frameX, area.frameY, area.frameW, area.frameH)) {
            area.frameX = area.x, area.frameY = area.y, area.frameW = area.w, area.frameH = area.h;
        }
        // Malformed points are skipped without refusing the layout; only the number left matters.
        // Five points with two malformed ones leave three and pass.
        if (auto poly = entry.find("polygon"); poly != entry.end() && poly->is_array())
            for (const json& p : *poly)
                if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                    area.polygon.push_back({p[0].get<float>(), p[1].get<float>()});
        if (area.polygon.size() < 3)
            return fail("difference " + std::to_string(area.id) + " has no tap area");
        layout.differences.push_back(std::move(area));
    }
    // Sorting first lets the document list its differences in any order. Ids 3, 1, 2 pass; 1, 2, 2
    // fail at index 2, where 3 is expected. An empty list passes.
    std::sort(layout.differences.begin(), layout.differences.end(),
              [](const PictureLayoutArea& a, const PictureLayoutArea& b) { return a.id < b.id; });
    for (std::size_t i = 0; i < layout.differences.size(); ++i)
        if (layout.differences[i].id != static_cast<int>(i) + 1)
            return fail("difference ids do not run 1.." + std::to_string(layout.differences.size()));
    return layout;
}

namespace PictureLayoutBuild {

void Build(engine::Node& root, const json& document) {
    std::string error;
    std::optional<PictureLayout> layout = PictureLayout::Parse(document, &error);
    // Added before the result is checked, so the root carries a UIPicture even when the layout is
    // refused.
    auto& picture = root.AddComponent<UIPicture>();
    if (!layout) {
        Entry::Log(LogErrorType::CriticalError,
                   "Picture layout " + (document.is_object() ? Text(document, "id") : std::string()) +
                       " refused: " + error);
        return;
    }
    const std::string bundle = layout->id;
    root.SetSizeDelta({layout->width, layout->height});

    engine::Node& imageNode = root.CreateChild("Image");
    imageNode.Stretch();
    // Raycasts are on for the base image and off for patches and rings, which leaves an area's
    // touch shape to its polygon.
    AddImage(imageNode, BundleSprite(bundle, layout->image), true);
    auto& miss = imageNode.AddComponent<UIPictureMissButton>();

    engine::Node& list = root.CreateChild("Differences");
    list.Stretch();
    std::vector<UIDifference*> areas;
    for (const PictureLayoutArea& area : layout->differences) {
        engine::Node& node = list.CreateChild("Difference_" + std::to_string(area.id));
        // In a 1000 by 800 picture, a patch at x 100, y 200, sized 50 by 40, has its centre at
        // pixel (125, 220), which becomes (-375, 180).
        const engine::Vec2 centre = layout->ToLocal(area.x + area.w / 2, area.y + area.h / 2);
        node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, {area.w, area.h});
        std::vector<engine::Vec2> points;
        // Points are made relative to the area's node. In the same example the patch corner (100,
        // 200) becomes (-500, 200) and, less the centre, (-25, 20).
        for (engine::Vec2 p : area.polygon) points.push_back(layout->ToLocal(p.x, p.y) - centre);
        node.AddComponent<engine::PolygonShape>(std::move(points));
        engine::Node& patch = node.CreateChild("Image");
        patch.Stretch();
        engine::Image& patchImage = AddImage(patch, BundleSprite(bundle, area.image), false);
        engine::Node& ring = node.CreateChild("Frame");
        // The ring is a child of the area's node, so its centre is an offset from the patch
        // centre. It is zero when the frame fell back to the patch rectangle.
        const engine::Vec2 frameCentre =
            layout->ToLocal(area.frameX + area.frameW / 2, area.frameY + area.frameH / 2) - centre;
        ring.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, frameCentre, {area.frameW, area.frameH});
        engine::Image& ringImage = AddImage(ring, nullptr, false);
        auto& button = node.AddComponent<UIPictureTapButton>();
        auto& difference = node.AddComponent<UIDifference>();
        difference.Setup(area.id, area.type, &patchImage, &ringImage, &ringImage, &button);
        areas.push_back(&difference);
    }
    // Parse left the differences sorted and without gaps, so the area at index i has id i + 1.
    picture.Setup(&miss, std::move(areas));
}

void Register(ResourceManager& resources) {
    resources.RegisterDocumentBuilder(PictureLayout::FORMAT, Build);
}

}  // namespace PictureLayoutBuild
