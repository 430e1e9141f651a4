#pragma once
// Illustrated scenes for the picture pairs. A scene belongs to one of the themes below; each theme
// has its own object library and backdrop. Each picture draws its own composition from its seed
// (how many objects of which kinds stand where, a few large pieces placed anew each time) and its
// own backdrop variant (Backdrop: time of day, season, wall or sky, floor or ground). A layout is a
// set of ground lines (rows): every object stands on its row's line (or floats in the sky or the
// water), rows are drawn back to front and objects within a row from the back edge forwards.
//
// Every object is drawn in the same style: its parts are filled flat into one silhouette, the
// silhouette gets a single dark outline (the parts never outline one another), a soft light from
// the top left shades it, and things on the ground cast a small shadow. An object never draws
// outside its box (KindDef::box, scaled and placed), which is what lets a difference be measured
// and cut out by rendering only the rectangle around it.
//
// A difference is one change to one object (see Picture.h): the scene is drawn again with the
// change applied and compared with the original.

#include <cairo/cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/Raster.h"
#include "tools/content/Rng.h"

namespace content {

enum class Theme {
    Street,
    LivingRoom,
    Beach,
    WinterVillage,
    Market,
    Farm,
    GardenParty,
    UnderSea,
    Kitchen,
    Classroom,
    Park,
    Harbour,
    Castle,
    Jungle,
    TrainStation,
    CampSite
};
constexpr int THEME_COUNT = 16;
std::string ThemeName(Theme theme);

// The object kinds of every theme's library (the index into Kinds()).
enum class Kind {
    // sky and water
    Cloud,
    Sun,
    Moon,
    Gull,
    Balloon,
    Kite,
    Bunting,
    // buildings and large scenery
    TownHouse,
    Shop,
    Cottage,
    Barn,
    Silo,
    Windmill,
    Lighthouse,
    Stall,
    Wreck,
    Hedge,
    WallWindow,
    Bookcase,
    // plants
    RoundTree,
    PineTree,
    PalmTree,
    Bush,
    FlowerPot,
    FlowerBed,
    Seaweed,
    Coral,
    Pumpkin,
    // street and village things
    LampPost,
    Bench,
    Hydrant,
    Bin,
    Mailbox,
    Fence,
    Car,
    Bus,
    Tractor,
    Bicycle,
    Sled,
    Snowman,
    Gift,
    Birdhouse,
    // market and farm
    Crate,
    Barrel,
    Basket,
    Cart,
    HayBale,
    Scarecrow,
    // animals
    Cat,
    Dog,
    Fox,
    Rabbit,
    Cow,
    Sheep,
    Pig,
    Chicken,
    Duck,
    Pigeon,
    Fish,
    Jellyfish,
    Turtle,
    Crab,
    Starfish,
    Shell,
    // beach
    Sailboat,
    Umbrella,
    Towel,
    Deckchair,
    Sandcastle,
    Bucket,
    Ball,
    Surfboard,
    // rooms and parties
    Sofa,
    Armchair,
    FloorLamp,
    Plant,
    Cabinet,
    Rug,
    CoffeeTable,
    WallFrame,
    Clock,
    Shelf,
    PartyTable,
    Chair,
    Gnome,
    Rock,
    Chest,
    Bubbles,
    // kitchens, classrooms, parks, harbours, castles, jungles, stations and camps
    Fridge,
    Stove,
    Pot,
    Blackboard,
    Desk,
    Globe,
    Fountain,
    Bollard,
    Buoy,
    Tower,
    Flag,
    Parrot,
    Fern,
    Train,
    Suitcase,
    Tent,
    Campfire,
    Count
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // local units, y down, anchor at (0, 0)
};

// Patterns of the kinds that carry one (awnings, umbrellas, towels, scarves, fish, ...).
enum Pattern { PLAIN = 0, STRIPES_V, STRIPES_H, DOTS, CHECKS, DIAGONAL, PATTERN_COUNT };

struct Element {
    int id = 0;  // unique within its scene
    Kind kind = Kind::Cloud;
    int row = 0;          // drawing order: rows back to front, then y, then creation order
    double x = 0, y = 0;  // anchor: bottom centre for things that stand, centre for things that float
    double scale = 1;
    int variant = 0;
    bool flip = false;
    bool present = true;
    std::uint32_t parts = ~0u;  // optional parts shown (windows, fruit, cushions, ...), one bit each
    int pattern = PLAIN;
    std::array<RGB, 4> colors{};
};

struct KindDef {
    const char* name;
    Box box;         // where the drawing stays, at scale 1
    int colorSlots;  // colour slots a difference may change (slot 0 first)
    int parts;       // optional-part bits
    int variants;    // shapes
    bool pattern;    // carries a pattern in colour slot 1
    bool mirror;     // asymmetric: mirroring it is a visible change
    bool removable;  // may disappear or appear
    bool movable;    // may move along its line
    bool shadow;     // stands on the ground and casts a shadow
};
const KindDef& Def(Kind kind);
std::string KindName(Kind kind);

// A row of a layout: where its objects stand (a band of ground lines, or of heights for things that
// float) and which of the theme's kinds may be added there by an "appears" difference.
struct RowSpec {
    int row = 0;
    double y0 = 0, y1 = 0;
    double scale = 1;
    bool floating = false;
    std::vector<Kind> kinds;
};

// The backdrop's own variant, each choice a number from 0: the time of day (day, evening,
// morning), the season (summer, autumn, spring; in the snowy village fresh, cold or thawing snow), the tint
// of the wall or the sky and the floor or the ground.
struct Backdrop {
    int time = 0, season = 0, wall = 0, floor = 0;
};
constexpr int BACKDROP_TIMES = 3, BACKDROP_SEASONS = 3, BACKDROP_WALLS = 4, BACKDROP_FLOORS = 4;

struct Scene {
    int width = 1000, height = 700;
    Theme theme = Theme::Street;
    int layout = 0;
    bool evening = false;  // backdrop.time == 1: the lights are on
    Backdrop backdrop;
    std::vector<Element> elements;  // in drawing order
    std::vector<RowSpec> rows;      // rows that take new objects
};

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// The pixels an element may touch (box, outline and shadow), clipped to the picture; empty when
// it is absent.
IntRect ElementBounds(const Scene& scene, const Element& e);

Scene GenerateScene(Rng& rng, int index, int width, int height);
// A new object of the theme for an "appears" difference, on one of the layout's rows; false when
// the theme has nothing to add there.
bool MakeNewElement(const Scene& scene, Rng& rng, Element& out);
// Inserts keeping the drawing order; returns the new element's index.
std::size_t InsertElement(Scene& scene, const Element& e);

// The whole scene.
Surface RenderScene(const Scene& scene);
// Only the rectangle r of the scene (the same pixels as the whole scene has there).
Surface RenderRegion(const Scene& scene, const IntRect& r);
// One element alone on a transparent surface the size of r (its pixels within r).
Surface RenderElementAlone(const Scene& scene, const Element& e, const IntRect& r);
// The scene's plain backdrop (sky, water or wall) without anything on it.
Surface RenderBackdrop(const Scene& scene);

// A colour of a kind's slot for a colour difference.
const std::vector<RGB>& Palette();

}  // namespace content
