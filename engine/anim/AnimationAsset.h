#pragma once
// An animation asset: named clips that keyframe the parts of one object (position, scale,
// rotation, alpha, colour, sprite) over their duration and carry named events at given times.
// Loaded from JSON (content ships it as data); immutable once loaded and shared by the players.
//
//   {
//     "clips": {
//       "start": {
//         "duration": 1.0,                       // optional: the last key or event time
//         "parts": {
//           "cup": {
//             "position": [{"time": 0, "value": [0, -40]}, {"time": 0.5, "value": [0, 0]}],
//             "scale":    [{"time": 0, "value": 0.5, "curve": "stepped"}, {"time": 0.2, "value": [1, 1]}],
//             "rotation": [{"time": 0, "value": 0}],          // degrees
//             "alpha":    [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}],
//             "color":    [{"time": 0, "value": [1, 1, 1]}],  // r, g, b[, a] in 0..1
//             "sprite":   [{"time": 0, "value": "cup_closed"}, {"time": 0.4, "value": "cup_open"}]
//           }
//         },
//         "events": [{"time": 0.4, "name": "lightning", "int": 0, "float": 0, "string": ""}]
//       }
//     }
//   }
//
// Between two keys a value follows the curve of the earlier key: "linear" (the default) or
// "stepped" (holds until the next key). Sprites always step. Before the first key a property holds
// the first key's value, after the last the last one's. A scale given as one number is uniform.
// Keys and events are sorted by time on load. Unknown properties, wrong types, negative times and
// a negative duration are errors: the asset is refused, with a log line naming it and the place.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class KeyCurve { Linear, Stepped };

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
    KeyCurve curve = KeyCurve::Linear;
};

struct PartTimeline {
    std::string part;
    std::vector<Keyframe<Vec2>> position;
    std::vector<Keyframe<Vec2>> scale;
    std::vector<Keyframe<float>> rotation;
    std::vector<Keyframe<float>> alpha;
    std::vector<Keyframe<Color>> color;
    std::vector<Keyframe<std::string>> sprite;
};

struct AnimationEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class AnimationTarget;

struct AnimationClip {
    std::string name;
    float duration = 0;
    std::vector<PartTimeline> parts;
    std::vector<AnimationEvent> events;  // by time

    // Sets every keyed property of every part to its value at `time` (seconds into the clip).
    void Apply(AnimationTarget& target, float time) const;
};

class AnimationAsset {
  public:
    // Null when the text is not a valid asset; the error is logged with `name`.
    static std::shared_ptr<const AnimationAsset> Parse(std::string_view json, std::string name);
    // The asset is named after the file name without its extension.
    static std::shared_ptr<const AnimationAsset> Load(const std::filesystem::path& path);

    const std::string& Name() const { return _name; }
    const std::vector<AnimationClip>& Clips() const { return _clips; }
    // Null when there is no clip of that name.
    const AnimationClip* Find(std::string_view clip) const;

    AnimationAsset(std::string name, std::vector<AnimationClip> clips)
        : _name(std::move(name)), _clips(std::move(clips)) {}

  private:
    std::string _name;
    std::vector<AnimationClip> _clips;
};

}  // namespace engine
