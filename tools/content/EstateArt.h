#pragma once
// The estate: the map's ground (a large lawn that a road and a brook cross from edge to edge,
// with a prepared place for every vanity object), the map data that says where each vanity
// object stands, and the drawing of every vanity grade (each grade its own drawing: a shed, a
// cottage, a villa; a bicycle, a car, a sports car; ...).
//
// The map data ("estate_map", a JSON template in the main bundle):
//
//   {"format": "dovetide-estate-map", "version": 1, "ground": "map_ground",
//    "ground_pixels": {"w": 1600, "h": 1200}, "size": {"w": 2731, "h": 2048},
//    "places": [{"vanity": 1, "name": "House", "position": {"x": -273, "y": 222},
//                "size": {"w": 512, "h": 444}, "map_offset": {"x": 273, "y": -64},
//                "popup_offset": {"x": 0, "y": -520}, "direction": 4, "vanity_size": 2,
//                "draw_order": 12, "shadow_with": [3]}, ...]}
//
// The "map_art" sprite is the ground with its surround on every side (MAP_BLEED_X, MAP_BLEED_Y); the
// "map_ground" sprite is the ground alone, the middle of the same pixels. "size" is the ground's (the
// scrollable map) in reference units. Positions and sizes are reference units of the 1080 x
// 1920 canvas with the ground drawn MAP_HEIGHT_UNITS tall, origin at the ground's centre, y up; "position" is
// the bottom centre of the object. "map_offset" is the map scroll that centres the object (kept inside the
// ground), "popup_offset" where the vanity popup's body goes, "direction" the popup's side (Left 1, Up 2,
// Right 3, Down 4), "vanity_size" SMALL 0, MEDIUM 1, BIG 2, and draw orders grow towards the
// viewer.

#include <cairo/cairo.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace content {

constexpr int MAP_GROUND_WIDTH = 1600;
constexpr int MAP_GROUND_HEIGHT = 1200;
// The map's art is the ground with a surround on every side (lawn, wood, the road and the brook
// running on), which windows wider or taller than the phone's show around the ground; the map
// scrolls over the ground only.
constexpr int MAP_BLEED_X = 360;
constexpr int MAP_BLEED_Y = 160;
constexpr int MAP_ART_WIDTH = MAP_GROUND_WIDTH + 2 * MAP_BLEED_X;
constexpr int MAP_ART_HEIGHT = MAP_GROUND_HEIGHT + 2 * MAP_BLEED_Y;
constexpr double MAP_HEIGHT_UNITS = 2048;  // the main screen's map height
constexpr int VANITY_TYPES = 15;

struct EstatePlace {
    int vanity;        // VanityType 1..15
    const char* name;  // the type's name
    double x, y;       // bottom centre on the ground sprite, pixels
    double w, h;       // the object's size there, pixels
    int direction;     // popup side
    int size;          // VanitySize
    std::vector<int> shadowWith;
};
const std::vector<EstatePlace>& EstatePlaces();

void DrawMapGround(cairo_t* cr, double w, double h);
// The whole map art ("map_art"): the ground in the middle, drawn as DrawMapGround draws it, and
// its surround; w x h in the proportions of MAP_ART_WIDTH x MAP_ART_HEIGHT.
void DrawMapArt(cairo_t* cr, double w, double h);
// The look of one grade (1..3) of one vanity type, filling w x h.
void DrawVanityGrade(cairo_t* cr, double w, double h, int type, int grade);
nlohmann::ordered_json BuildEstateMap();

}  // namespace content
