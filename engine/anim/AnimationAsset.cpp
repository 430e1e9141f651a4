/*
 * Turns JSON text into animation clips and writes a clip's values at a given time to a target.
 * Loading runs from Load through Parse, ReadClip and ReadPart down to ReadKeys, which gets a
 * reader for the value type. Each level hands down a path such as
 * "clips.start.parts.cup.scale[1]", so an error can name its place. A bad value throws up to
 * Parse, which logs it and returns null, so a partly read asset never gets out. Playback enters
 * through AnimationClip::Apply and depends on the keys having been sorted during loading.
 */
#include "engine/anim/AnimationAsset.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/anim/AnimationTarget.h"
#include "engine/data/JsonNumbers.h"
#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

using nlohmann::json;

// Derives from std::runtime_error so that the one handler in Parse catches it together with the
// JSON library's own exceptions.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns an empty conversion result into a ParseError that carries the path. Sign checks are left
// to the callers that need them.
float Number(const json& value, const std::string& where) {
    const auto number = JsonFloatOf(value);
    if (!number) throw ParseError(where + ": a number is expected");
    return *number;
}

// With uniformAllowed, which only scale passes, a single number fills both axes: 0.5 becomes {0.5,
// 0.5}. For a position the same number is an error.
Vec2 ReadVec2(const json& value, const std::string& where, bool uniformAllowed) {
    if (uniformAllowed && value.is_number()) {
        const float v = Number(value, where);
        return {v, v};
    }
    if (!value.is_array() || value.size() != 2) throw ParseError(where + ": [x, y] is expected");
    return {Number(value[0], where), Number(value[1], where)};
}

// Alpha defaults to 1 when three numbers are given: [1, 0, 0] becomes {1, 0, 0, 1}.
Color ReadColor(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw ParseError(where + ": [r, g, b] or [r, g, b, a] is expected");
    return {Number(value[0], where), Number(value[1], where), Number(value[2], where),
            value.size() == 4 ? Number(value[3], where) : 1.0f};
}

// `read` is called with the JSON value and its path and returns a T. An empty list is accepted and
// gives an empty vector, which Apply treats like a property that was not keyed.
template <class T, class Read>
std::vector<Keyframe<T>> ReadKeys(const json& keys, const std::string& where, Read read) {
    if (!keys.is_array()) throw ParseError(where + ": a list of keys is expected");
    std::vector<Keyframe<T>> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const json& key = keys[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!key.is_object() || !key.contains("value"))
            throw ParseError(at + ": {\"time\", \"value\"} is expected");
        Keyframe<T> frame;
        frame.time = key.contains("time") ? Number(key["time"], at + ".time") : 0.0f;
        // With negative times refused here and for events, a duration derived from the last time
        // cannot be negative either.
        if (frame.time < 0) throw ParseError(at + ".time: negative");
        frame.value = read(key["value"], at + ".value");
        if (key.contains("curve")) {
            const json& curve = key["curve"];
            if (curve == "linear") {
                frame.curve = KeyCurve::Linear;
            } else if (curve == "stepped") {
                frame.curve = KeyCurve::Stepped;
            } else {
                throw ParseError(at + ".curve: \"linear\" or \"stepped\" is expected");
            }
        }
        out.push_back(std::move(frame));
    }
    // Sample and LastTime need this order. The sort is stable so that keys at the same time stay
    // in file order, which allows a jump: with A and B both at 0.5 between keys at 0 and 1, the
    // value runs towards A, and from 0.5 on starts at B.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return out;
}

PartTimeline ReadPart(const std::string& name, const json& props, const std::string& where) {
    if (!props.is_object()) throw ParseError(where + ": an object of properties is expected");
    PartTimeline part;
    part.part = name;
    for (const auto& [prop, keys] : props.items()) {
        const std::string at = where + "." + prop;
        if (prop == "position") {
            part.position = ReadKeys<Vec2>(
                keys, at, [](const json& v, const std::string& w) { return ReadVec2(v, w, false); });
        } else if (prop == "scale") {
            part.scale = ReadKeys<Vec2>(
                keys, at, [](const json& v, const std::string& w) { return ReadVec2(v, w, true); });
        } else if (prop == "rotation") {
            part.rotation = ReadKeys<float>(keys, at, Number);
        } else if (prop == "alpha") {
            part.alpha = ReadKeys<float>(keys, at, Number);
        } else if (prop == "color") {
            part.color = ReadKeys<Color>(keys, at, ReadColor);
        } else if (prop == "sprite") {
            part.sprite = ReadKeys<std::string>(keys, at, [](const json& v, const std::string& w) {
                if (!v.is_string()) throw ParseError(w + ": a sprite name is expected");
                return v.get<std::string>();
            });
            // Names cannot be blended, so a "linear" curve given in the file is overridden.
            for (auto& key : part.sprite) key.curve = KeyCurve::Stepped;
        } else {
            throw ParseError(at + ": unknown property");
        }
    }
    return part;
}

// Relies on sorted keys: the last one has the greatest time. An unkeyed property gives 0 and so
// does not affect the maximum in ReadClip.
template <class T>
float LastTime(const std::vector<Keyframe<T>>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

AnimationClip ReadClip(const std::string& name, const json& body, const std::string& where) {
    if (!body.is_object()) throw ParseError(where + ": an object is expected");
    AnimationClip clip;
    clip.name = name;
    float last = 0;
    if (body.contains("parts")) {
        const json& parts = body["parts"];
        if (!parts.is_object()) throw ParseError(where + ".parts: an object of parts is expected");
        // The JSON library keeps object members sorted by name, so parts, like clips, are stored
        // in name order and not in file order.
        for (const auto& [partName, props] : parts.items()) {
            clip.parts.push_back(ReadPart(partName, props, where + ".parts." + partName));
            const PartTimeline& p = clip.parts.back();
            last = std::max({last, LastTime(p.position), LastTime(p.scale), LastTime(p.rotation),
                             LastTime(p.alpha), LastTime(p.color), LastTime(p.sprite)});
        }
    }
    if (body.contains("events")) {
        const json& events = body["events"];
        if (!events.is_array()) throw ParseError(where + ".events: a list is expected");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const json& e = events[i];
            const std::string at = where + ".events[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                throw ParseError(at + ": {\"time\", \"name\"} is expected");
            AnimationEvent event;
            event.name = e["name"].get<std::string>();
            event.time = e.contains("time") ? Number(e["time"], at + ".time") : 0.0f;
            if (event.time < 0) throw ParseError(at + ".time: negative");
            if (e.contains("int")) {
                const auto value = JsonIntegerOf<int>(e["int"]);
                if (!value) throw ParseError(at + ".int: an integer is expected");
                event.intValue = *value;
            }
            if (e.contains("float")) event.floatValue = Number(e["float"], at + ".float");
            if (e.contains("string")) {
                if (!e["string"].is_string()) throw ParseError(at + ".string: a string is expected");
                event.stringValue = e["string"].get<std::string>();
            }
            last = std::max(last, event.time);
            clip.events.push_back(std::move(event));
        }
        // Events at the same time stay in file order, and the player reports them in that order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    // A given duration wins over the derived one, even if it is shorter. With keys up to 0.5 and
    // an event at 0.8 the derived value is 0.8; with a given 0.6 the event stays in the list, but
    // AnimationState passes over it.
    clip.duration = body.contains("duration") ? Number(body["duration"], where + ".duration") : last;
    if (clip.duration < 0) throw ParseError(where + ".duration: negative");
    return clip;
}

// The qualified call picks the overloads declared directly in engine; an unqualified one could
// find this template again and recurse.
template <class T>
T Lerp(const T& a, const T& b, float t) {
    return engine::Lerp(a, b, t);
}

// The value of a property at `time`; the keys are not empty.
template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, float time) {
    // These two returns leave only times strictly between the first and last key, so below `next`
    // is neither begin nor end and `next - 1` exists.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<T>& key) { return t < key.time; });
    auto prev = next - 1;
    // The time comparison keeps a zero span out of the division below.
    if (prev->curve == KeyCurve::Stepped || next->time <= prev->time) return prev->value;
    // With keys 0 at 0 s and 10 at 0.5 s, time 0.2 gives the fraction 0.4 and the value 4.
    return Lerp(prev->value, next->value, (time - prev->time) / (next->time - prev->time));
}

// Gives the last key at or before `time`, or the first key when there is none: with cup_closed at
// 0 and cup_open at 0.4, 0.39 is still closed and 0.4 is open. The keys must not be empty, and the
// reference points into them.
const std::string& SampleSprite(const std::vector<Keyframe<std::string>>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<std::string>& key) { return t < key.time; });
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

}  // namespace

// A property without keys is not touched, so clips on several tracks can drive different
// properties of one part. Colour is set before alpha, so where both are keyed the alpha call comes
// last.
void AnimationClip::Apply(AnimationTarget& target, float time) const {
    for (const PartTimeline& p : parts) {
        if (!p.position.empty()) target.SetPosition(p.part, Sample(p.position, time));
        if (!p.scale.empty()) target.SetScale(p.part, Sample(p.scale, time));
        if (!p.rotation.empty()) target.SetRotation(p.part, Sample(p.rotation, time));
        if (!p.color.empty()) target.SetColor(p.part, Sample(p.color, time));
        if (!p.alpha.empty()) target.SetAlpha(p.part, Sample(p.alpha, time));
        if (!p.sprite.empty()) target.SetSprite(p.part, SampleSprite(p.sprite, time));
    }
}

std::shared_ptr<const AnimationAsset> AnimationAsset::Parse(std::string_view text, std::string name) {
    try {
        const json doc = json::parse(text);
        if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object())
            throw ParseError("an object with \"clips\" is expected");
        std::vector<AnimationClip> clips;
        for (const auto& [clipName, body] : doc["clips"].items()) {
            clips.push_back(ReadClip(clipName, body, "clips." + clipName));
        }
        // The name is given away only in this last step, so the handler below can still print it
        // when reading fails.
        return std::make_shared<const AnimationAsset>(std::move(name), std::move(clips));
    } catch (const std::exception& e) {
        PlatformLog::Error("Animation asset '" + name + "' not loaded: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const AnimationAsset> AnimationAsset::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        PlatformLog::Error("Animation asset '" + path.stem().string() + "' not loaded: cannot open " +
                           path.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.stem().string());
}

// The pointer leads into the asset's own list and is good only while the asset lives; a holder
// must keep the asset too, as TrackEntry does.
const AnimationClip* AnimationAsset::Find(std::string_view clip) const {
    for (const AnimationClip& c : _clips) {
        if (c.name == clip) return &c;
    }
    return nullptr;
}

}  // namespace engine
