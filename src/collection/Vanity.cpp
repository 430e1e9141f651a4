/*
 * Drives a vanity object on the map: its picture and lock, its taps and the show played at an
 * upgrade. Initialize refreshes once and then at each data change; Refresh keeps the record for
 * Tap and the level for the upgrade sound. Setup must come before Initialize, because Refresh
 * notes the level even without a picture and would not set that level's sprite later.
 * PlayUpgradeAnimation uses the repair kit if it loads and a simple bobbing otherwise, and reports
 * the middle and the end through its callbacks.
 */
#include "collection/Vanity.h"

#include "collection/VanityRig.h"

#include <algorithm>
#include <cmath>

#include "core/Entry.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/IResourceManager.h"
#include "data/VanityData.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "ui/ITooltipManager.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"
#include "vfx/EffectParticles.h"

void Vanity::Setup(engine::Image* picture, engine::Node* lock) {
    _picture = picture;
    _lock = lock;
}

void Vanity::Initialize(VanityCallback callback) {
    _vanityCallback = std::move(callback);
    Refresh();
    // The old subscription is let go first, so a second Initialize does not keep it when there is
    // no live data to subscribe to.
    _refresh.Reset();
    if (::DynamicData* live = Entry::DynamicData())
        _refresh = live->OnDataChanged.Subscribe([this] { Refresh(); });
}

void Vanity::Refresh() {
    ::Content* content = Entry::Content();
    // Looked up anew each time, as the records are replaced at profile updates. With no record
    // _data is null and the picture stays as it was.
    _data = content ? content->GetVanity(static_cast<std::int32_t>(vanityType)) : nullptr;
    if (!_data) return;
    if (_lock) _lock->SetActive(!_data->IsAvailable);
    const int level = _data->CurrentGradeLevel;
    // The lock is set before this check, because a vanity can become available while its level
    // stays the same. Past it only a change of level looks for a sprite.
    if (level == _currentGradeLevel) return;
    std::shared_ptr<VanityGrade> grade;
    if (_data->Grades)
        for (const auto& g : *_data->Grades)
            if (g && g->GradeIndex == level) grade = g;
    if (grade && _picture) {
        engine::SpritePtr sprite;
        if (IResourceManager* resources = Entry::Resources())
            sprite = resources->GetResource<engine::Sprite>(grade->ResId, true);
        if (!sprite) sprite = UILookBuild::FindSprite(GetNode(), grade->ResId);
        if (sprite) {
            _picture->SetSprite(sprite);
            // A highlighted object may be darkened by Highlight, so a new sprite keeps the present
            // colour; otherwise white shows it plainly.
            _picture->SetColor(_highlighted ? _picture->GetColor() : engine::Color::White());
        } else {
            Entry::Log(LogErrorType::NotCriticalError, "No look " + grade->ResId + " for a vanity grade");
        }
    }
    // Noted even when no sprite was found, so a missing look is logged once per change of level
    // and not at each refresh.
    _currentGradeLevel = level;
}

// The canvas counts only while its override is on; Highlight leaves the canvas in place afterwards
// with the override off, and the base order applies again.
int Vanity::DrawOrder() const {
    const auto* canvas = GetNode().GetComponent<engine::Canvas>();
    return canvas && canvas->OverrideSorting() ? canvas->SortingOrder() : baseDrawOrder;
}

// The order is added to the object's own: base 5 and order 100 give 105, so lifted objects keep
// their order among themselves. The flag is kept for Refresh, which may change the sprite
// meanwhile.
void Vanity::Highlight(bool isHighlight, int order, bool withShadow) {
    _highlighted = isHighlight;
    auto* canvas = GetNode().GetComponent<engine::Canvas>();
    if (!canvas) canvas = &GetNode().AddComponent<engine::Canvas>();
    // The walkway lies flat under the other objects and keeps its place even when lifted.
    if (isHighlight && vanityType != VanityType::Walkway)
        canvas->SetSortingOrder(baseDrawOrder + order);
    else
        canvas->SetOverrideSorting(false);
    if (_picture)
        _picture->SetColor(isHighlight && withShadow ? engine::Color{SHADOW, SHADOW, SHADOW, 1}
                                                     : engine::Color::White());
}

// The level matters only for Transport, where level 1 has its own sound and the other levels share
// one.
std::string Vanity::UpgradeSound(VanityType type, int gradeLevel) {
    switch (type) {
        case VanityType::House:
            return "impr_house";
        case VanityType::Transport:
            return gradeLevel == 1 ? "transport_bicycle" : "transport_bike";
        case VanityType::Walkway:
            return "impr_road";
        case VanityType::Garage:
            return "impr_parking";
        case VanityType::Pet:
            return "pet";
        case VanityType::Pool:
            return "impr_brook";
        case VanityType::Hedge:
            return "impr_fence";
        case VanityType::Barbecue:
            return "impr_BBQ";
        case VanityType::Statue:
            return "impr_statue";
        case VanityType::Mailbox:
            return "impr_mailbox";
        default:
            return "improvement";
    }
}

// The names are the endings of the repair kit's animations, as in "in_medium", so they must match
// those clips.
const char* Vanity::SizeName(VanitySize size) {
    switch (size) {
        case VanitySize::MEDIUM:
            return "medium";
        case VanitySize::BIG:
            return "big";
        default:
            return "small";
    }
}

namespace {

// A missing content or profile counts as not enabled, which makes an upgrade use the early draw
// orders.
bool LeagueEnabled() {
    const ::Content* content = Entry::Content();
    return content && content->Profile && content->Profile->LeagueEnabled;
}

void SetOrder(engine::Node& node, int order) {
    auto* canvas = node.GetComponent<engine::Canvas>();
    if (!canvas) canvas = &node.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
}

}  // namespace

// Removes the previous particles first, so at most one set is tracked. The settings are a copy,
// and changing the rate and shape leaves upgradeParticles as it was; a negative emitValue becomes
// a rate of 0.
void Vanity::StartParticles(bool early) {
    DestroyParticles();
    if (!upgradeParticles) return;
    engine::EmitterSettings settings = *upgradeParticles;
    settings.rate = static_cast<float>(std::max(0, emitValue));
    // Born on the edge of the picture (no tap zone on this map: both sources are the picture), at
    // the size the map shows it.
    engine::Node& picture = _picture ? _picture->GetNode() : GetNode();
    // The rectangle is in the picture's own units, so it is multiplied by the full scale: 200 wide
    // at scale 0.5 gives an edge 100 wide.
    const engine::Rect rect = picture.LocalRect();
    const engine::Vec2 scale = picture.LossyScale();
    settings.shape = engine::EmissionShape::RectEdge;
    settings.width = rect.w * scale.x;
    settings.height = rect.h * scale.y;
    engine::Node& node = GetNode().CreateChild("UpgradeParticles");
    node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The emitter is a child of this object and not of the picture, so the picture's centre goes
    // through world space.
    node.SetPosition(picture.LocalToWorld({rect.x + rect.w / 2, rect.y + rect.h / 2}));
    engine::SpritePtr sprite =
        particleSprite.empty() ? nullptr : UILookBuild::FindSprite(node, particleSprite);
    node.AddComponent<EffectParticles>(std::move(settings), static_cast<std::uint32_t>(Entry::Random()()),
                                       sprite);
    if (early) SetOrder(node, EARLY_PARTICLES_ORDER);
    _liveParticles = node.Ref();
}

// Stops the emitter but keeps the node; DestroyParticles removes it later, after the "out"
// animation in the case of the repair kit.
void Vanity::StopParticles() {
    if (engine::Node* node = _liveParticles.Get())
        if (auto* particles = node->GetComponent<EffectParticles>()) particles->Emitter().Stop();
}

void Vanity::DestroyParticles() {
    if (engine::Node* node = _liveParticles.Get()) node->Destroy();
    _liveParticles = {};
}

void Vanity::PlayUpgradeAnimation(std::function<void()> onComplete, std::function<void()> onMiddle) {
    UIServices::PlaySound(UpgradeSound(vanityType, _currentGradeLevel));
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    // Without a scheduler nothing can be timed, so both callbacks run at once, in their usual
    // order, and the caller's flow still goes on.
    if (!_host) {
        if (onMiddle) onMiddle();
        if (onComplete) onComplete();
        return;
    }
    const bool early = !LeagueEnabled();
    StartParticles(early);

    if (repairKit && repairKit->Load()) {
        engine::Node& kit = repairKit->GetNode();
        kit.SetActive(true);
        if (early) SetOrder(kit, EARLY_REPAIR_KIT_ORDER);
        const std::string name = SizeName(size);
        // Each animation starts the next when it ends: "in", then onMiddle and "idle", then the
        // emitter stops and "out" plays. The kit is hidden and the particles are gone before
        // onComplete runs.
        repairKit->Play("in_" + name, [this, name, onComplete, onMiddle] {
            if (onMiddle) onMiddle();
            repairKit->Play("idle_" + name, [this, name, onComplete] {
                StopParticles();
                repairKit->Play("out_" + name, [this, onComplete] {
                    DestroyParticles();
                    engine::Node& kit = repairKit->GetNode();
                    kit.SetActive(false);
                    if (!LeagueEnabled()) SetOrder(kit, REPAIR_KIT_REST_ORDER);
                    if (onComplete) onComplete();
                });
            });
        });
        return;
    }

    // The plain upgrade: the object bobs while the work goes on, and settles at the end.
    engine::Node& node = GetNode();
    // The swing is a sine that makes BOBS full turns, faded by (1 - f): at f = 0.5 its limit is
    // half of BOB, and at f = 1 it is zero, so the scale returns smoothly to 1.
    UIServices::Tweens()
        .To<float>([] { return 0.f; },
                   [&node](float f) {
                       node.SetLocalScale(1.0f + BOB * std::sin(f * BOBS * 2 * 3.14159265f) * (1 - f));
                   },
                   1.f, upgradeTime)
        .SetUpdate(engine::TimeStream::Real)
        .OnComplete([&node] { node.SetLocalScale(1.0f); })
        .SetOwner(_tweens);
    // Both delays start together on the same real time stream as the tween: with an upgradeTime of
    // 2, onMiddle runs after 1 second and onComplete after 2.
    _host->Delay(
        upgradeTime / 2,
        [onMiddle] {
            if (onMiddle) onMiddle();
        },
        engine::TimeStream::Real);
    _host->Delay(
        upgradeTime,
        [this, onComplete] {
            StopParticles();
            DestroyParticles();
            if (onComplete) onComplete();
        },
        engine::TimeStream::Real);
}

// Real time, so a press is measured the same whatever the game's own time does. Without a runtime
// it is 0, and a press then has no length and counts as a click.
double Vanity::Now() const {
    engine::Runtime* runtime = UIServices::Runtime();
    return runtime ? runtime->Frame().realTime : 0;
}

void Vanity::OnPointerDown(const engine::PointerEvent& event) {
    _pressTime = Now();
    SimpleButton::OnPointerDown(event);
}

void Vanity::OnPointerClick(const engine::PointerEvent& event) {
    // A press longer than TIME_TO_CLICK is a hold and is dropped. The tiny margin keeps rounding
    // from refusing a press of exactly that length.
    if (Now() - _pressTime > TIME_TO_CLICK + 1e-9) return;
    SimpleButton::OnPointerClick(event);
}

void Vanity::OnClick() {
    if (Now() - _pressTime > TIME_TO_CLICK + 1e-9) return;
    Tap();
}

void Vanity::Tap() {
    // Tries the content once more if the record was not there at the last refresh.
    if (!_data) Refresh();
    if (!_data) return;
    if (_data->IsAvailable) {
        if (_vanityCallback) _vanityCallback(this);
        return;
    }
    ITooltipManager* tooltips = Entry::Tooltips();
    if (!tooltips) return;
    const ::Content* content = Entry::Content();
    const int games = content && content->Profile ? content->Profile->GamesToUnlockLeagues : 0;
    // With games still to play, say 3, the text gives that number; at 0 or below, or without a
    // profile, it names the league that opens the vanity.
    const std::string text =
        games <= 0 ? UIServices::Format(UIServices::Localize("vanity_not_available"),
                                        {std::to_string(_data->LeagueToOpen)})
                   : UIServices::Format(UIServices::Localize("vanity_locked"), {std::to_string(games)});
    tooltips->ShowFloatingTooltip(text, TOOLTIP_TIME);
}
