#pragma once
// The settings of a particle emitter, and their JSON form (effect templates shipped as data).
//
//   {
//     "rate": 20,                     // particles per second while emitting
//     "burst": 0,                     // particles emitted at once when started
//     "duration": 0,                  // seconds of emission after a start; 0: until stopped
//     "max_particles": 500,
//     "lifetime": [0.8, 1.2],         // a number, or [min, max] drawn uniformly per particle
//     "speed": [40, 80],
//     "size": 6,
//     "size_end": 0.5,                // size at the end of life, as a factor of the start size
//     "rotation": [0, 360],           // start rotation, degrees
//     "angular_velocity": 0,          // degrees per second
//     "start_color": [1, 0.9, 0.3, 1],
//     "color_over_life": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
//     "gravity": [0, -100],           // acceleration in position units per second squared
//     "direction": 90, "spread": 30,  // degrees
//     "shape": {"type": "rect_edge", "width": 120, "height": 80}
//   }
//
// Shapes: "point"; "circle" (inside a circle of "radius"); "circle_edge"; "rect" (inside a
// "width" x "height" rectangle); "rect_edge" (on its outline). All are centred on the emitter.
// Direction: "point" and "rect" emit along `direction`; "circle", "circle_edge" and "rect_edge"
// emit outwards (away from the centre, or along the side's normal). Either way the direction is
// turned by a uniform angle within ±spread/2. The colour over life multiplies the start colour by
// a gradient over the particle's age / lifetime. Every field is optional; a wrong type, a
// negative rate, lifetime or size, or an unknown shape refuses the settings with a logged error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct FloatRange {
    float min = 0;
    float max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a fixed value
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class EmissionShape { Point, Circle, CircleEdge, Rect, RectEdge };

struct ColorKey {
    float time = 0;  // 0..1 of the particle's life
    Color color;
};

struct EmitterSettings {
    float rate = 10;
    int burst = 0;
    float duration = 0;
    int maxParticles = 1000;
    FloatRange lifetime{1};
    FloatRange speed{50};
    FloatRange size{8};
    float sizeEnd = 1;
    FloatRange rotation{0};
    FloatRange angularVelocity{0};
    Color startColor = Color::White();
    std::vector<ColorKey> colorOverLife;  // by time; empty: the start colour throughout
    Vec2 gravity{0, 0};
    float direction = 90;
    float spread = 0;
    EmissionShape shape = EmissionShape::Point;
    float radius = 0;
    float width = 0;
    float height = 0;

    // Empty when the text is not valid settings; the error is logged with `name`.
    static std::optional<EmitterSettings> Parse(std::string_view json, const std::string& name);
};

}  // namespace engine
