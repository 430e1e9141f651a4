/*
 * Turns PNG bytes, alone or with a JSON of rectangles, into sprites filed by name in one map. An
 * atlas goes through reading the rectangles, decoding the pixels, then AddSheet, which makes the
 * texture and files the sprites; a background load moves only the decoding and its opacity scan to
 * a worker. Sheets being decoded wait in a queue that is emptied from the front, so the later
 * request wins a shared name. Add and Remove drain that queue first to keep this order. Map and
 * queue have no lock: a worker runs only its own task and hands the result over through a future.
 */
#include "engine/render/SpriteRegistry.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/data/JsonNumbers.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/Png.h"

namespace engine {

// An empty name falls back to the file's stem: "ui/coin.png" becomes "coin". The full path still
// labels the texture.
SpritePtr SpriteRegistry::LoadTexture(const std::filesystem::path& path, std::string name) {
    auto bytes = ReadFileOrLog(path);
    if (!bytes) return nullptr;
    if (name.empty()) name = path.stem().string();
    auto texture = _renderer.CreateTextureFromPng(*bytes, path.string());
    if (!texture) return nullptr;
    auto sprite = MakeSprite(std::move(texture), name);
    Add(sprite);
    return sprite;
}

SpritePtr SpriteRegistry::LoadTexture(std::span<const std::uint8_t> pngBytes, std::string name) {
    // The name is copied here because it is still needed for the sprite, which takes it by move
    // below.
    auto texture = _renderer.CreateTextureFromPng(pngBytes, name);
    if (!texture) return nullptr;
    auto sprite = MakeSprite(std::move(texture), std::move(name));
    Add(sprite);
    return sprite;
}

int SpriteRegistry::LoadAtlas(const std::filesystem::path& pngPath, const std::filesystem::path& jsonPath) {
    auto png = ReadFileOrLog(pngPath);
    if (!png) return 0;
    auto json = ReadFileOrLog(jsonPath);
    if (!json) return 0;
    // The view borrows the local JSON buffer, which lives until this call returns. The PNG's path
    // serves as the atlas name in the log.
    return LoadAtlas(*png, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()),
                     pngPath.string());
}

// One rectangle of an atlas's JSON, as read before the sheet is decoded.
struct SpriteRegistry::Entry {
    std::string name;
    // These defaults describe no valid rectangle, so Inside rejects an entry whose members were
    // not filled in.
    int x = -1, y = -1, w = 0, h = 0;
    std::optional<SpriteBorder> border;
    std::optional<Vec2> pivot;
    float pixelsPerUnit = 1;
};

// A decoded sheet, with each entry's opacity found where it was decoded.
struct SpriteRegistry::Decoded {
    // Empty when the PNG could not be decoded; InstallThrough then drops the sheet without filing
    // any of its names.
    std::optional<PixelBuffer> pixels;
    std::vector<bool> opaque;  // per entry; false for one outside the sheet
};

// A sheet being decoded on a thread of its own. SDL's threads, not the standard library's: SDL and
// SDL_image keep per-thread state (the last error) that only their own threads free when they end.
struct SpriteRegistry::Pending {
    std::string atlasName;
    // Kept in the same order as the worker's copy, since Decoded::opaque is matched to it by
    // index.
    std::vector<Entry> entries;
    // Lets TryFind and Contains ask what a sheet will bring without waiting for its pixels.
    std::unordered_set<std::string> names;
    std::packaged_task<Decoded()> task;
    std::future<Decoded> decoded;
    SDL_Thread* thread = nullptr;

    Pending() = default;
    // The worker holds this object's address, so it must not be copied or moved; the queue moves
    // only the owning pointer.
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    // Joining in the destructor's body comes before the members are destroyed, so the task
    // outlives the thread that runs it.
    ~Pending() { Join(); }

    // Must be called once, after the task is set. The future is taken before the thread starts, so
    // the caller does not touch the task while it runs.
    void Start() {
        decoded = task.get_future();
        thread = SDL_CreateThread(
            [](void* self) {
                static_cast<Pending*>(self)->task();
                return 0;
            },
            "atlas decode", this);
        if (!thread) task();  // no thread to be had: decode here and now
    }
    // Clearing the handle makes a second call harmless: InstallThrough joins, and the destructor
    // then joins again.
    void Join() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
};

namespace {

// Comparing with what is left after x avoids the overflow that x + w could have. On a sheet 256
// wide, x = 200 with w = 56 fits (56 <= 56) and w = 57 does not.
bool Inside(int x, int y, int w, int h, const PixelBuffer& pixels) {
    return x >= 0 && y >= 0 && w > 0 && h > 0 && w <= pixels.width - x && h <= pixels.height - y;
}

}  // namespace

// Null means the document itself is unusable. A faulty entry is still returned with its defaults,
// so that AddSheet can log it by name; an empty "sprites" object gives an empty list.
std::optional<std::vector<SpriteRegistry::Entry>> SpriteRegistry::ReadEntries(std::string_view json,
                                                                              const std::string& atlasName) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        PlatformLog::Error("Atlas " + atlasName + ": the JSON has no \"sprites\" object");
        return std::nullopt;
    }
    std::vector<Entry> entries;
    entries.reserve(doc["sprites"].size());
    for (const auto& item : doc["sprites"].items()) {
        const nlohmann::json& e = item.value();
        // A member that is absent, not a number or outside the range of its type counts as missing.
        const auto integer = [&e](const char* key, int fallback) {
            const auto value = e.is_object() && e.contains(key) ? JsonIntegerOf<int>(e[key]) : std::nullopt;
            return value.value_or(fallback);
        };
        const auto number = [&e](const char* key, float fallback) {
            const auto value = e.is_object() && e.contains(key) ? JsonFloatOf(e[key]) : std::nullopt;
            return value.value_or(fallback);
        };
        Entry entry;
        entry.name = item.key();
        entry.x = integer("x", -1);
        entry.y = integer("y", -1);
        entry.w = integer("w", 0);
        entry.h = integer("h", 0);
        // Taken only as a whole: a wrong length or one value that is not a number leaves the
        // border unset, and the sprite keeps its default. The pivot below follows the same rule.
        if (e.contains("border") && e["border"].is_array() && e["border"].size() == 4) {
            const auto& b = e["border"];
            const auto l = JsonFloatOf(b[0]), t = JsonFloatOf(b[1]), r = JsonFloatOf(b[2]),
                       bo = JsonFloatOf(b[3]);
            if (l && t && r && bo)
                // Written as left, top, right, bottom (the order the content toolchain uses).
                entry.border = SpriteBorder{.left = *l, .bottom = *bo, .right = *r, .top = *t};
        }
        if (e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2) {
            const auto px = JsonFloatOf(e["pivot"][0]), py = JsonFloatOf(e["pivot"][1]);
            if (px && py) entry.pivot = Vec2{*px, *py};
        }
        // The floor keeps the value above zero for code that divides by it: a "ppu" of 0 or -2
        // becomes 0.0001.
        entry.pixelsPerUnit = std::max(0.0001f, number("ppu", 1));
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// Inside has to come first: OpaqueRect clamps to the buffer, so a rectangle hanging over the edge
// could pass on the strength of its visible part alone.
std::vector<bool> OpaqueEntries(const PixelBuffer& pixels, const auto& entries) {
    std::vector<bool> opaque(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        opaque[i] = Inside(e.x, e.y, e.w, e.h, pixels) && pixels.OpaqueRect(e.x, e.y, e.w, e.h);
    }
    return opaque;
}

}  // namespace

// Makes one texture that the sheet's sprites share, and returns how many entries were filed,
// including those that replaced a sprite. `opaque` must have one value per entry, in the same
// order. It is const because lookups reach it through InstallThrough; the map it writes is
// mutable.
int SpriteRegistry::AddSheet(const std::vector<Entry>& entries, const PixelBuffer& pixels,
                             const std::vector<bool>& opaque, const std::string& atlasName) const {
    auto texture = _renderer.CreateTexture(pixels, atlasName);
    if (!texture) return 0;
    int added = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!Inside(e.x, e.y, e.w, e.h, pixels)) {
            PlatformLog::Error("Atlas " + atlasName + ": entry " + e.name +
                               " has no rectangle inside the image");
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = e.name;
        sprite->texture = texture;
        sprite->rect = {e.x, e.y, e.w, e.h};
        // An opaque sprite is drawn without blending even when its neighbours on the sheet are not.
        if (!texture->Opaque() && opaque[i]) texture->MarkOpaqueRegion(e.x, e.y, e.w, e.h);
        if (e.border) sprite->border = *e.border;
        if (e.pivot) sprite->pivot = *e.pivot;
        sprite->pixelsPerUnit = e.pixelsPerUnit;
        // Replaces an earlier sprite of this name in the map only; whoever holds the old pointer
        // keeps that sprite and its texture.
        _sprites[e.name] = std::move(sprite);
        ++added;
    }
    return added;
}

// The JSON is read first, so an unusable one costs neither a decode nor a wait for the queue.
int SpriteRegistry::LoadAtlas(std::span<const std::uint8_t> pngBytes, std::string_view json,
                              std::string atlasName) {
    const auto entries = ReadEntries(json, atlasName);
    if (!entries) return 0;
    FinishLoading();  // sheets asked for earlier must not replace it afterwards
    auto pixels = DecodePng(pngBytes, atlasName);
    if (!pixels) return 0;
    return AddSheet(*entries, *pixels, OpaqueEntries(*pixels, *entries), atlasName);
}

// The JSON is read before returning, so its bytes need not outlive the call, while the PNG bytes
// move into the task. The result counts entries named, not sprites filed: with 10 entries of which
// one lies outside the sheet, this returns 10 and AddSheet later files 9.
int SpriteRegistry::LoadAtlasInBackground(std::vector<std::uint8_t> pngBytes, std::string_view json,
                                          std::string atlasName) {
    auto entries = ReadEntries(json, atlasName);
    if (!entries) return 0;
    auto pending = std::make_unique<Pending>();
    // Copied, because the task below takes atlasName by move.
    pending->atlasName = atlasName;
    for (const Entry& e : *entries) pending->names.insert(e.name);
    // The worker gets its own copy of the rectangles; the pending sheet keeps its own.
    pending->task = std::packaged_task<Decoded()>(
        [png = std::move(pngBytes), rects = *entries, name = std::move(atlasName)] {
            Decoded out;
            out.pixels = DecodePng(png, name);
            if (out.pixels) out.opaque = OpaqueEntries(*out.pixels, rects);
            return out;
        });
    // Moved only after the task has copied the rectangles, and before the worker starts.
    pending->entries = std::move(*entries);
    pending->Start();
    const int named = static_cast<int>(pending->entries.size());
    _pending.push_back(std::move(pending));
    return named;
}

int SpriteRegistry::LoadAtlasInBackground(const std::filesystem::path& pngPath,
                                          const std::filesystem::path& jsonPath) {
    auto png = ReadFileOrLog(pngPath);
    if (!png) return 0;
    auto json = ReadFileOrLog(jsonPath);
    if (!json) return 0;
    return LoadAtlasInBackground(std::move(*png),
                                 std::string_view(reinterpret_cast<const char*>(json->data()), json->size()),
                                 pngPath.string());
}

// Runs on the calling thread, so the texture is made there and not on a worker. `last` is an
// index: 0 installs the front sheet alone.
void SpriteRegistry::InstallThrough(std::size_t last) const {
    for (std::size_t n = 0; n <= last && !_pending.empty(); ++n) {
        std::unique_ptr<Pending> pending = std::move(_pending.front());
        _pending.pop_front();
        // Blocks until the worker has stored its result; the join after it lets the thread finish
        // before its Pending is freed.
        Decoded decoded = pending->decoded.get();
        pending->Join();
        if (decoded.pixels) AddSheet(pending->entries, *decoded.pixels, decoded.opaque, pending->atlasName);
    }
}

// The zero wait only polls. Just the front sheet is asked: if the second finishes first, it stays
// queued until the first is in place.
std::size_t SpriteRegistry::InstallDecoded() {
    if (!_pending.empty() &&
        _pending.front()->decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        InstallThrough(0);
    return _pending.size();
}

void SpriteRegistry::FinishLoading() const {
    if (!_pending.empty()) InstallThrough(_pending.size() - 1);
}

SpriteRegistry::SpriteRegistry(Renderer& renderer) : _renderer(renderer) {}

// Waiting sheets are dropped without being filed, so no textures are made during teardown. Defined
// here because Pending is a complete type only in this file.
SpriteRegistry::~SpriteRegistry() {
    _pending.clear();  // each waits for its worker
}

void SpriteRegistry::Add(SpritePtr sprite) {
    if (!sprite) return;
    FinishLoading();  // sheets asked for earlier must not replace it afterwards
    const std::string name = sprite->name;
    _sprites[name] = std::move(sprite);
}

// A queued sheet could otherwise bring the name back after it was erased.
bool SpriteRegistry::Remove(const std::string& name) {
    FinishLoading();
    return _sprites.erase(name) != 0;
}

SpritePtr SpriteRegistry::Find(const std::string& name) const {
    auto sprite = TryFind(name);
    if (!sprite) PlatformLog::Warning("Sprite not found: " + name);
    return sprite;
}

// A name already in the map is returned at once, even if a queued sheet will replace it later.
SpritePtr SpriteRegistry::TryFind(const std::string& name) const {
    auto it = _sprites.find(name);
    if (it != _sprites.end()) return it->second;
    // Not in place: wait for the last sheet still decoding that has it, if any.
    std::size_t last = _pending.size();
    // The size stands for "none". The loop keeps the highest match: with the name on sheets 0 and
    // 2 of three, last is 2 and all three are installed, so sheet 2's sprite wins.
    for (std::size_t i = 0; i < _pending.size(); ++i)
        if (_pending[i]->names.count(name)) last = i;
    if (last == _pending.size()) return nullptr;
    InstallThrough(last);
    // Looked up again because the sheet may have failed to decode, or its entry may have been
    // rejected.
    it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

// Does not wait. For a queued sheet, true means only that its JSON has the name; TryFind can still
// return null.
bool SpriteRegistry::Contains(const std::string& name) const {
    if (_sprites.count(name)) return true;
    for (const auto& pending : _pending)
        if (pending->names.count(name)) return true;
    return false;
}

std::size_t SpriteRegistry::Count() const {
    FinishLoading();
    return _sprites.size();
}

std::vector<std::string> SpriteRegistry::Names() const {
    FinishLoading();
    std::vector<std::string> names;
    names.reserve(_sprites.size());
    for (const auto& [name, _] : _sprites) names.push_back(name);
    // The map has no defined order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
