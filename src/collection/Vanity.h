#pragma once
// One vanity object on the estate map: a button whose picture is the look of its vanity's current
// grade. Initialize(callback) draws it and keeps it drawn: Refresh runs on every live-data change
// (the subscription lives as long as the object). Refresh looks the record up again, shows the lock
// badge exactly while the vanity is not available, and changes the picture only when the current
// grade level differs from the one last drawn (-1 at first, so the first refresh always draws).
//
// Tap: a press records the time; a click counts only within TIME_TO_CLICK of it (a drag of the
// map is no tap). An available vanity calls the callback with itself; a locked one shows a
// floating tooltip for 3 s ("vanity_not_available" with the league that opens it once leagues are
// open, "vanity_locked" with the games still to play before that).
//
// Highlight(true, order, withShadow) draws the object at its base draw order plus `order` (the
// walkway keeps its base order: it lies flat under everything); with shadow it is darkened to a
// third.
//
// PlayUpgradeAnimation plays the vanity type's upgrade sound and starts the upgrade particles along
// the edge of the object's picture (at the emit value's rate, scaled with the map). With a repair
// kit the kit appears and plays "in_" + size (in_small, in_medium, in_big) once, then onMiddle and
// "idle_" + size, then the particles stop and "out_" + size plays; at its end the particles go, the
// kit hides and onComplete runs. Without one the object bobs, onMiddle comes after half the upgrade
// time and onComplete at its end, both in unscaled time. In the early game (no league yet, the
// tutorial's overlay over the map) the particles draw at order 800 and the kit at 801, and the kit
// goes back to 95 afterwards. Timers, tweens, particles and the kit die with the object.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/ShapeRendererType.h"
#include "collection/VanityDirection.h"
#include "collection/VanitySize.h"
#include "data/VanityType.h"
#include "engine/anim/EmitterSettings.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"
#include "ui/SimpleButton.h"

namespace engine {
class Image;
class Canvas;
}  // namespace engine
class VanityData;
class VanityRig;

class Vanity : public SimpleButton {
  public:
    using VanityCallback = std::function<void(Vanity*)>;
    static constexpr double TIME_TO_CLICK = 0.3;
    static constexpr float TOOLTIP_TIME = 3;
    static constexpr float SHADOW = 1.0f / 3.0f;
    static constexpr float BOB = 0.05f;  // the upgrade's bobbing: relative size change, times over
    static constexpr int BOBS = 6;
    static constexpr int EARLY_PARTICLES_ORDER = 800;
    static constexpr int EARLY_REPAIR_KIT_ORDER = 801;
    static constexpr int REPAIR_KIT_REST_ORDER = 95;

    // Scene data, set by the map's builder.
    VanityType vanityType = VanityType::None;
    VanityDirection direction = VanityDirection::Down;
    VanitySize size = VanitySize::SMALL;
    float upgradeTime = 3;
    std::vector<VanityType> VanitiesForShadowShow;
    engine::Vec2 MapOffset;
    engine::Vec2 PopupOffset;
    int baseDrawOrder = 0;
    // The upgrade's particles (their shape is set from the picture when they start), the rate they
    // emit at, and the sprite they fly.
    std::optional<engine::EmitterSettings> upgradeParticles;
    int emitValue = 40;
    ShapeRendererType particleShapeSource = ShapeRendererType::SpriteRenderer;
    std::string particleSprite = "upgrade_spark";
    // The builders' animation, a child kept inactive between upgrades (none: the plain upgrade).
    VanityRig* repairKit = nullptr;

    void Setup(engine::Image* picture, engine::Node* lock);
    void Initialize(VanityCallback callback);
    void Refresh();
    void Highlight(bool isHighlight, int order, bool withShadow);
    void PlayUpgradeAnimation(std::function<void()> onComplete, std::function<void()> onMiddle);
    VanityDirection GetDirection() const { return direction; }

    // The record last looked up (null before the first refresh or when the content has none).
    const std::shared_ptr<VanityData>& Data() const { return _data; }
    int CurrentGradeLevel() const { return _currentGradeLevel; }
    engine::Image* Picture() const { return _picture; }
    // The running upgrade's particles (null when none).
    engine::Node* LiveParticles() const { return _liveParticles.Get(); }
    // "small", "medium" or "big": the repair kit's clips for a size.
    static const char* SizeName(VanitySize size);
    bool Highlighted() const { return _highlighted; }
    int DrawOrder() const;

    // The upgrade sound of a vanity type at a grade level.
    static std::string UpgradeSound(VanityType type, int gradeLevel);

    void OnClick() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    // A press held past TIME_TO_CLICK is no tap: the click is dropped before anything hears it
    // (whoever watches OnClickEvent, the tutorial's element among them, acts only on a tap).
    void OnPointerClick(const engine::PointerEvent& event) override;

  private:
    double Now() const;
    void Tap();
    void StartParticles(bool early);
    void StopParticles();
    void DestroyParticles();

    engine::Image* _picture = nullptr;
    engine::Node* _lock = nullptr;
    VanityCallback _vanityCallback;
    std::shared_ptr<VanityData> _data;
    int _currentGradeLevel = -1;
    double _pressTime = -1e9;
    bool _highlighted = false;
    engine::Event<>::Subscription _refresh;
    engine::NodeRef _liveParticles;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::TweenOwner _tweens;
};
