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
// third. PlayUpgradeAnimation plays the vanity type's upgrade sound, calls onMiddle after half the
// upgrade time and onComplete at its end, both in unscaled time, while the object bobs; the timers
// and the tween die with the object.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection/VanityDirection.h"
#include "collection/VanitySize.h"
#include "data/DataChangedEvent.h"
#include "data/VanityType.h"
#include "engine/math/Math.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"
#include "ui/SimpleButton.h"

namespace engine {
class Image;
class Canvas;
}  // namespace engine
class VanityData;

class Vanity : public SimpleButton {
  public:
    using VanityCallback = std::function<void(Vanity*)>;
    static constexpr double TIME_TO_CLICK = 0.3;
    static constexpr float TOOLTIP_TIME = 3;
    static constexpr float SHADOW = 1.0f / 3.0f;
    static constexpr float BOB = 0.05f;  // the upgrade's bobbing: relative size change, times over
    static constexpr int BOBS = 6;

    // Scene data, set by the map's builder.
    VanityType vanityType = VanityType::None;
    VanityDirection direction = VanityDirection::Down;
    VanitySize size = VanitySize::SMALL;
    float upgradeTime = 3;
    std::vector<VanityType> VanitiesForShadowShow;
    engine::Vec2 MapOffset;
    engine::Vec2 PopupOffset;
    int baseDrawOrder = 0;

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
    bool Highlighted() const { return _highlighted; }
    int DrawOrder() const;

    // The upgrade sound of a vanity type at a grade level.
    static std::string UpgradeSound(VanityType type, int gradeLevel);

    void OnClick() override;
    void OnPointerDown(const engine::PointerEvent& event) override;

  private:
    double Now() const;
    void Tap();

    engine::Image* _picture = nullptr;
    engine::Node* _lock = nullptr;
    VanityCallback _vanityCallback;
    std::shared_ptr<VanityData> _data;
    int _currentGradeLevel = -1;
    double _pressTime = -1e9;
    bool _highlighted = false;
    DataChangedEvent::Subscription _refresh;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::TweenOwner _tweens;
};
