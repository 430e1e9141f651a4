#pragma once
// Picture pairs: a themed scene, 5 to 9 differences and the picture's bundle.
//
// A picture is the base image plus one detail patch per difference: the copy with differences
// shows every patch over the base at its rectangle, the copy without shows the base alone. The
// layout JSON (the picture's object template, asset "<id>", entry "<id>.json"):
//
//   {"format": "dovetide-picture-layout", "version": 1, "id": "picture_001",
//    "width": 1000, "height": 700, "image": "picture_001_base", "difficulty": 1,
//    "theme": "street", "evening": false,
//    "frame_sprite": "diff_frame", "mask_sprite": "white",
//    "differences": [
//      {"id": 1, "difference_type": 0, "kind": "colour", "element": "car",
//       "image": "picture_001_diff_1",
//       "rect": {"x": 412, "y": 288, "w": 96, "h": 74},
//       "polygon": [[x, y], ...],
//       "frame": {"x": .., "y": .., "w": .., "h": ..},
//       "visible_pixels": 1830, "delta_e": 41.5, "lightness_pixels": 1700,
//       "visible_area_px": 494.8, "smaller_side_px": 31.2, "object_area_px": 1210.0,
//       "hidden_share": 0.12, "colour_only": true}, ...]}
//
// Coordinates are reference pixels of the picture, origin at the top-left corner, y down. ids
// run 1..n without gaps; difference_type is EASY 0, MEDIUM 1, HARD 2; "polygon" is the tap area
// (an octagon around the patch); "frame" is where the ring ("diff_frame") and its fill mask
// ("white") go when the difference is found. Both sprites travel in the picture's bundle.
// "kind" is one of "appear", "disappear", "colour", "size", "shape", "position", "mirror",
// "pattern". "delta_e" is the mean CIEDE2000 difference of the visibly changed pixels; the
// "_px" figures are window pixels at the size the game screen shows a copy (GAME_SCREEN_COPY).
//
// Fairness, checked when a picture is made (with the scene at hand) and again by
// CheckPictureBundle on the written bundle (from the pixels and the recorded figures):
// - the two copies differ only inside the difference rectangles; rectangles do not overlap and
//   each is at least MIN_AREA_SIDE reference pixels in both directions;
// - the floors below on what a difference shows hold for normal vision and, with the same
//   figures, for each kind of dichromat (protanopia, deuteranopia, tritanopia; ColourVision.h):
//   a change a colour-blind player cannot see is not fair;
// - on the game screen the visibly changed pixels of a difference (CIEDE2000 of CHANGED_DELTA_E
//   or more; what is hidden behind other objects does not change and so does not count) cover
//   at least MIN_VISIBLE_AREA_PX, and their bounding box's smaller side is MIN_SMALLER_SIDE_PX;
// - a change of colour alone differs by a mean CIEDE2000 of MIN_COLOUR_DELTA_E and sits on an
//   object whose visible area is MIN_COLOURED_OBJECT_PX;
// - at most MAX_HIDDEN_SHARE of a changed object (before or after the change) is hidden;
// - every ring ("frame") lies inside the picture;
// - a picture has MIN_DIFFERENCES to MAX_DIFFERENCES differences, at most MAX_SAME_ELEMENT on
//   objects of one kind, at most MAX_PER_CELL in one cell of a 3 x 2 grid over the frame, and
//   shows at most MAX_PLAIN_BACKDROP of plain sky, water or wall.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "tools/content/ColourVision.h"
#include "tools/content/Raster.h"

namespace content {

constexpr int PICTURE_WIDTH = 1000;
constexpr int PICTURE_HEIGHT = 700;
constexpr int MIN_AREA_SIDE = 48;
constexpr int MAX_AREA_SIDE = 300;

// The size at which the game screen shows one copy of a picture: 1040 x 728 units of the
// 1080 x 1920 reference canvas, that is 520 x 364 pixels in a 540 x 960 window.
struct DisplaySize {
    int windowWidth, windowHeight;  // the window
    int copyWidth, copyHeight;      // one copy of the picture in it
    double Scale() const {
        return static_cast<double>(copyWidth) / PICTURE_WIDTH;
    }  // window px per picture px
    double Area(double picturePixels) const { return picturePixels * Scale() * Scale(); }
    double Length(double picturePixels) const { return picturePixels * Scale(); }
};
inline constexpr DisplaySize GAME_SCREEN_COPY{540, 960, 520, 364};

constexpr double CHANGED_DELTA_E = 6;           // CIEDE2000 at which a pixel counts as changed
constexpr double MIN_VISIBLE_AREA_PX = 300;     // window px²
constexpr double MIN_SMALLER_SIDE_PX = 12;      // window px
constexpr double MIN_COLOUR_DELTA_E = 20;       // CIEDE2000, changes of colour alone
constexpr double MIN_COLOURED_OBJECT_PX = 600;  // window px²
constexpr double MAX_HIDDEN_SHARE = 0.5;
constexpr int MIN_DIFFERENCES = 5;
constexpr int MAX_DIFFERENCES = 9;
constexpr int MAX_SAME_ELEMENT = 2;
constexpr int MAX_PER_CELL = 2;
constexpr double MAX_PLAIN_BACKDROP = 0.25;
// Kept for the layout's figures: CIE76 lightness change of a pixel.
constexpr double MIN_LIGHTNESS_DELTA = 8;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const Rect& o, int gap = 0) const {
        return x < o.x + o.w + gap && o.x < x + w + gap && y < o.y + o.h + gap && o.y < y + h + gap;
    }
};

// What a difference shows to one kind of vision, at the game screen's size.
struct AsSeen {
    double visibleArea = 0;  // window px²
    double smallerSide = 0;  // window px
    double meanDeltaE = 0;   // CIEDE2000 of the visibly changed pixels
};

struct DifferenceArea {
    int id = 0;
    int type = 0;         // EASY 0, MEDIUM 1, HARD 2
    std::string kind;     // "appear", "disappear", "colour", "size", "shape", "position", "mirror", "pattern"
    std::string element;  // what changed
    Rect rect;
    Rect frame;  // where the ring goes, inside the picture
    int visiblePixels = 0;
    int lightnessPixels = 0;
    double meanDeltaE = 0;   // CIEDE2000
    double visibleArea = 0;  // window px²
    double smallerSide = 0;  // window px
    double objectArea = 0;   // window px², visible area of the changed object
    double hiddenShare = 0;  // of the changed object
    bool colourOnly = false;
    std::array<AsSeen, VISION_COUNT> seen;  // by Vision; [Normal] repeats the figures above
    Bytes patchPng;
};

// An object of a picture's scene as the scene share compares it: its kind and where it stands
// (anchor, reference pixels).
struct PlacedObject {
    std::string kind;
    int x = 0, y = 0;
};

struct Picture {
    std::string resourceId;  // "picture_007": also the bundle's name
    int width = PICTURE_WIDTH, height = PICTURE_HEIGHT;
    int difficulty = 0;  // DifficultyType
    int grade = 1;       // 1 (easiest) to 100 (hardest): PictureGrade
    std::string theme;
    bool evening = false;
    double plainBackdrop = 0;           // share of the frame that shows the plain backdrop
    std::array<int, 4> backdrop{};      // the backdrop's variant: time of day, season, wall/sky, floor/ground
    std::vector<PlacedObject> objects;  // what the scene shows, in drawing order
    std::vector<DifferenceArea> differences;
    Bytes basePng;
    nlohmann::ordered_json layout;
    Bytes bundle;       // the archive
    Surface base;       // kept for previews
    Surface withDiffs;  // base with every patch
};

std::string PictureResourceId(int index);  // 1-based
// The index in a resource id ("picture_061" -> 61); 0 when the id is not a picture's.
int PictureIndex(const std::string& resourceId);
// The picture's difficulty grade from its differences, 1 (easiest) to 100 (hardest). Each
// difference is as hard as it is small (0 at 3,000 window px² of visible change or more, 1 at the
// 300 px² floor, on a log scale; weight 0.6) and faint (0 at a CIEDE2000 change of 45 or more, 1
// at 20; weight 0.4); the grade is 1 + 99 × (0.85 × the mean hardness + 0.15 × (n − 5) / 4) for
// n differences, rounded.
int PictureGrade(const std::vector<DifferenceArea>& differences);
// Deterministic from (seed, index).
Picture GeneratePicture(std::uint64_t seed, int index, const Bytes& framePng, const Bytes& whitePng,
                        bool keepSurfaces);

// How much of its scene a picture shares with another of its theme, from 0 to 1:
// 0.6 × the objects' share + 0.4 × the backdrop's share. The objects' share is 2M / (objects of
// one + objects of the other), M the number of pairs of objects of the same kind standing at about
// the same place (anchors at most SHARE_NEAR_X apart across and SHARE_NEAR_Y up or down), each
// object in one pair at most (matched greedily, nearest first); the backdrop's share is the part of
// the backdrop's four variant choices (time of day, season, wall or sky, floor or ground) the two
// have alike. Pictures of different themes share nothing.
struct Scene;
// Fills the picture's objects and backdrop from its scene (what SceneShare compares).
void TakeComposition(const Scene& scene, Picture& picture);
constexpr int SHARE_NEAR_X = 60;
constexpr int SHARE_NEAR_Y = 42;
double SceneShare(const Picture& a, const Picture& b);

// Measures the change between two same-sized images inside a rectangle.
struct ChangeStats {
    int changedPixels = 0;  // any channel differs
    int visiblePixels = 0;  // CIEDE2000 of CHANGED_DELTA_E or more
    int lightnessPixels = 0;
    double meanDeltaE = 0;  // CIEDE2000 over the visible pixels
    Rect visibleBounds;     // of the visible pixels (empty when there are none)
};
ChangeStats MeasureChange(cairo_surface_t* a, cairo_surface_t* b, const Rect& r,
                          Vision vision = Vision::Normal);
AsSeen ToScreen(const ChangeStats& s);
// Every floor a change that shows `seen` misses (a colour change alone: on an object whose
// visible area is `objectArea`); empty when it is fair.
std::vector<const char*> Unfair(const AsSeen& seen, bool colourOnly, double objectArea);

// Problems found in a picture bundle (empty when it keeps every guarantee). `expectedCount` is
// the length of the picture's difference list in the content (-1: not checked).
std::vector<std::string> CheckPictureBundle(engine::AssetBundle& bundle, int expectedCount);

}  // namespace content
