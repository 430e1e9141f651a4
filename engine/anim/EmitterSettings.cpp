/*
 * Turns the JSON text of a particle emitter's settings into an EmitterSettings value, or into a
 * logged error and an empty result. Parse starts from the struct's defaults and overwrites a field
 * when its key is present. The small readers above it convert one value each and throw with a
 * message saying what was expected. A single catch in Parse handles those throws and the JSON
 * library's own, so a caller gets complete settings or none.
 */
#include "engine/anim/EmitterSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/data/JsonNumbers.h"
#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

using nlohmann::json;

// Carries the reason a value was refused up to the catch in Parse, whichever reader found it.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float Number(const json& v, const std::string& where) {
    const auto number = JsonFloatOf(v);
    if (!number) throw SettingsError(where + ": a number is expected");
    return *number;
}

// A single number gives a range with min equal to max, so 6 becomes 6 to 6. A pair is kept in the
// order written; with nonNegative, both ends are checked.
FloatRange Range(const json& v, const std::string& where, bool nonNegative) {
    FloatRange r;
    if (v.is_number()) {
        r = FloatRange(Number(v, where));
    } else if (v.is_array() && v.size() == 2) {
        r = FloatRange(Number(v[0], where), Number(v[1], where));
    } else {
        throw SettingsError(where + ": a number or [min, max] is expected");
    }
    if (nonNegative && (r.min < 0 || r.max < 0)) throw SettingsError(where + ": negative");
    return r;
}

Color ReadColor(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw SettingsError(where + ": [r, g, b] or [r, g, b, a] is expected");
    // Three components mean an opaque colour: [1, 0.9, 0.3] gets alpha 1. Components are not
    // clamped here.
    return {Number(v[0], where), Number(v[1], where), Number(v[2], where),
            v.size() == 4 ? Number(v[3], where) : 1.0f};
}

// Comparing a JSON value of another type with a string is simply false, so a number here also ends
// in the throw.
EmissionShape ReadShapeType(const json& v) {
    if (v == "point") return EmissionShape::Point;
    if (v == "circle") return EmissionShape::Circle;
    if (v == "circle_edge") return EmissionShape::CircleEdge;
    if (v == "rect") return EmissionShape::Rect;
    if (v == "rect_edge") return EmissionShape::RectEdge;
    throw SettingsError("shape.type: one of point, circle, circle_edge, rect, rect_edge is expected");
}

}  // namespace

std::optional<EmitterSettings> EmitterSettings::Parse(std::string_view text, const std::string& name) {
    try {
        const json doc = json::parse(text);
        if (!doc.is_object()) throw SettingsError("an object is expected");
        EmitterSettings s;
        auto has = [&](const char* key) { return doc.contains(key); };
        auto count = [&](const char* key) {
            // Callers test has() first, because operator[] on a const JSON object requires the key
            // to exist.
            const auto v = JsonIntegerOf<int>(doc[key]);
            if (!v || *v < 0) throw SettingsError(std::string(key) + ": a whole number >= 0 is expected");
            return *v;
        };
        if (has("rate")) s.rate = Number(doc["rate"], "rate");
        if (s.rate < 0) throw SettingsError("rate: negative");
        if (has("burst")) s.burst = count("burst");
        // A negative duration is raised to 0, which means emission until stopped, instead of being
        // refused.
        if (has("duration")) s.duration = std::max(0.0f, Number(doc["duration"], "duration"));
        if (has("max_particles")) s.maxParticles = count("max_particles");
        if (has("lifetime")) s.lifetime = Range(doc["lifetime"], "lifetime", true);
        if (has("speed")) s.speed = Range(doc["speed"], "speed", false);
        if (has("size")) s.size = Range(doc["size"], "size", true);
        if (has("size_end")) s.sizeEnd = Number(doc["size_end"], "size_end");
        if (has("rotation")) s.rotation = Range(doc["rotation"], "rotation", false);
        if (has("angular_velocity"))
            s.angularVelocity = Range(doc["angular_velocity"], "angular_velocity", false);
        if (has("start_color")) s.startColor = ReadColor(doc["start_color"], "start_color");
        if (has("color_over_life")) {
            const json& keys = doc["color_over_life"];
            if (!keys.is_array()) throw SettingsError("color_over_life: a list is expected");
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const std::string at = "color_over_life[" + std::to_string(i) + "]";
                if (!keys[i].is_object() || !keys[i].contains("color"))
                    throw SettingsError(at + ": {\"time\", \"color\"} is expected");
                ColorKey key;
                key.time = keys[i].contains("time") ? Number(keys[i]["time"], at + ".time") : 0.0f;
                key.color = ReadColor(keys[i]["color"], at + ".color");
                s.colorOverLife.push_back(key);
            }
            // ParticleEmitter's colour lookup searches the keys by time. The stable sort keeps
            // keys with equal times in listed order, so red then blue, both at 0.5, fades towards
            // red and switches to blue at 0.5.
            std::stable_sort(s.colorOverLife.begin(), s.colorOverLife.end(),
                             [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
        }
        if (has("gravity")) {
            const json& g = doc["gravity"];
            if (!g.is_array() || g.size() != 2) throw SettingsError("gravity: [x, y] is expected");
            s.gravity = {Number(g[0], "gravity"), Number(g[1], "gravity")};
        }
        if (has("direction")) s.direction = Number(doc["direction"], "direction");
        if (has("spread")) s.spread = Number(doc["spread"], "spread");
        if (has("shape")) {
            const json& shape = doc["shape"];
            if (!shape.is_object()) throw SettingsError("shape: an object is expected");
            if (shape.contains("type")) s.shape = ReadShapeType(shape["type"]);
            if (shape.contains("radius")) s.radius = Number(shape["radius"], "shape.radius");
            if (shape.contains("width")) s.width = Number(shape["width"], "shape.width");
            if (shape.contains("height")) s.height = Number(shape["height"], "shape.height");
            // Extents are checked whatever the type, so a negative radius refuses a point shape
            // too.
            if (s.radius < 0 || s.width < 0 || s.height < 0) throw SettingsError("shape: negative extent");
        }
        return s;
    } catch (const std::exception& e) {
        // Fields read before the failure are lost with the local settings, so no half-filled value
        // gets out.
        PlatformLog::Error("Particle settings '" + name + "' not loaded: " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
