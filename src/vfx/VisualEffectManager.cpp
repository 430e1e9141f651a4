/*
 * Carries effects from spawn to destruction through two lists, `effects` and `effectsToRemove`.
 * The SpawnFX overloads all end in the one that takes a record, which creates the node and adds
 * the entry. Removal requests and expiry both go through Queue, and Update is where queued effects
 * are destroyed. Each entry pairs a node reference with a raw effect pointer, so the reference
 * must be checked before the pointer is used.
 */
#include "vfx/VisualEffectManager.h"

#include <algorithm>

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "data/TemplateResource.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"

VisualEffectManager::VisualEffectManager(engine::Runtime& runtime, engine::Node& parent)
    : _runtime(runtime), _parent(parent) {
    (void)currentEffectCount;
    _update =
        runtime.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { Update(); });
}

VisualEffectManager::~VisualEffectManager() = default;

void VisualEffectManager::Init() {
    // A repeated call must not reset anything, or live effects would be lost from the list and
    // their uids given out again.
    if (isInited) return;
    effects.clear();
    effectsToRemove.clear();
    currentEffectIndex = 0;
    isInited = true;
}

VisualEffect* VisualEffectManager::SpawnFX(std::string_view key, engine::Vec3 position, engine::Color color) {
    return SpawnFX(key, position, 0.0f, color);
}

VisualEffect* VisualEffectManager::SpawnFX(std::string_view key, engine::Color color) {
    return SpawnFX(key, engine::Vec3{}, 0.0f, color);
}

VisualEffect* VisualEffectManager::SpawnFX(std::string_view key, engine::Vec3 position, float angle,
                                           engine::Color color) {
    IResourceManager* resources = Entry::Resources();
    auto data = resources ? resources->GetBaseResource<VisualEffectResourceData>(key, false) : nullptr;
    if (!data) {
        engine::PlatformLog::Error("Can't find effect with id " + std::string(key));
        return nullptr;
    }
    return SpawnFX(std::move(data), position, color, angle);
}

VisualEffect* VisualEffectManager::SpawnFX(std::shared_ptr<const VisualEffectResourceData> data,
                                           engine::Vec3 position, engine::Color color, float angle) {
    if (!data) return nullptr;
    IResourceManager* resources = Entry::Resources();
    auto effectTemplate = resources ? resources->GetResource<TemplateResource>(*data) : nullptr;
    engine::Node* node = effectTemplate ? effectTemplate->Instantiate(_parent) : nullptr;
    // Null here covers a missing resource manager, a missing template and a failed instantiation;
    // no uid has been used up yet.
    if (!node) {
        engine::PlatformLog::Error("Resource for effect " + data->Id + " is null");
        return nullptr;
    }
    // A template that already carries a VisualEffect keeps it, so the node does not get a second
    // one.
    auto& effect = node->GetOrAddComponent<VisualEffect>();
    effect.Uid = GetNewEffectUid();
    effect.Data = std::move(data);
    effect.StartTimestamp = _runtime.Frame().time;
    effect.Position = position;
    effect.color = color;
    node->SetPosition(position);
    node->SetLocalRotation(angle);
    effects.push_back({node->Ref(), &effect});
    return &effect;
}

void VisualEffectManager::Queue(const Live& live) {
    // A dead entry does not count as a duplicate, since a later effect may occupy the same address
    // and still needs queuing.
    const bool queued = std::any_of(effectsToRemove.begin(), effectsToRemove.end(),
                                    [&](const Live& q) { return q.effect == live.effect && q.Alive(); });
    if (!queued) effectsToRemove.push_back(live);
}

void VisualEffectManager::RemoveEffectByUid(int uid) {
    for (const Live& live : effects)
        if (live.Alive() && live.effect->Uid == uid) Queue(live);
}

void VisualEffectManager::RemoveEffectByResId(std::string_view resourceId) {
    for (const Live& live : effects)
        if (live.Alive() && live.effect->Data && live.effect->Data->Id == resourceId) Queue(live);
}

void VisualEffectManager::RemoveAllEffects() {
    for (const Live& live : effects)
        if (live.Alive()) Queue(live);
}

void VisualEffectManager::Update() {
    // The queue is emptied into a local first, so anything queued while nodes are being destroyed
    // waits for the next update instead of changing the list under the loop.
    auto queued = std::move(effectsToRemove);
    effectsToRemove.clear();
    for (const Live& live : queued) {
        // Checked again per entry, as the node may have gone since it was queued.
        if (!live.Alive()) continue;
        std::erase_if(effects, [&](const Live& e) { return e.effect == live.effect; });
        live.effect->RemoveEffect();
    }
    // After this each remaining entry has a live node, which lets the loop below use `effect`
    // without a check.
    std::erase_if(effects, [](const Live& e) { return !e.Alive() || e.node->PendingDestroy(); });
    const double now = _runtime.Frame().time;
    // With a duration of 2 and a spawn at 10, an update at 11.9 keeps the effect and one at 12
    // queues it. Zero or negative durations do not expire.
    for (const Live& live : effects) {
        const auto& data = live.effect->Data;
        // Durations are single precision: compare the elapsed time at that precision too.
        if (data && data->Duration > 0 &&
            static_cast<float>(now - live.effect->StartTimestamp) >= data->Duration)
            Queue(live);
    }
}

// Nodes can die between updates, so entries are filtered here too.
std::vector<VisualEffect*> VisualEffectManager::Effects() const {
    std::vector<VisualEffect*> out;
    for (const Live& live : effects)
        if (live.Alive() && !live.node->PendingDestroy()) out.push_back(live.effect);
    return out;
}
