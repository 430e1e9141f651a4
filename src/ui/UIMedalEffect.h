#pragma once
// The medal that pops up where a difference was found and flies to the player's medal counter
// ("medal_effect"). Its parts (background, "+points" text, medal icon) come with the effect or,
// when the effect brings none, are made on attach; all start transparent.
//
// Play: the background and the text fade in over 0.3 s while the text slides up to its place;
// 0.15 s later the icon does the same; 0.5 s after the icon has arrived the text and background
// fade out, the icon moves halfway towards the text, and the flight starts. The flight plays
// "medal" and runs t from 0 to 1 over ANIMATION_TIME along a cubic Bezier curve from where the
// effect is to the target (asked again every step, so a moving counter is followed), the icon
// fading as 1 - t^2 once t passes 0.75; on arrival the effect is deactivated and called back.
// Everything belongs to the effect: destroyed mid-way, it stops and never calls back.
//
// The curve bends away from the straight line: its control points are P0 + (BEND, -BEND) and
// P3 + (2 BEND, -1.4 BEND) when the start is above the target, mirrored in y otherwise.

#include <functional>
#include <memory>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIMedalEffect : public engine::Component {
  public:
    static constexpr float ANIMATION_TIME = 1;
    // The curve's bend in layout units.
    static constexpr float BEND = 50;
    static constexpr float SLIDE_FROM = -40;

    using EndPosition = std::function<engine::Vec3()>;

    UIMedalEffect();
    ~UIMedalEffect() override;
    void Setup(engine::Image* icon, engine::Text* text, engine::Image* bg);
    void OnAttach() override;

    void Play(int scoreToAdd, EndPosition endPosition, std::function<void()> onCompleteMove);
    void MoveTo(EndPosition endPosition, std::function<void()> onCompleteMove);

    static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                                  engine::Vec3 p3);
    // The curve's two control points for a flight from p0 to p3.
    static std::pair<engine::Vec3, engine::Vec3> ControlPoints(engine::Vec3 p0, engine::Vec3 p3);

    engine::Text* Text() const { return _text; }
    engine::Image* Icon() const { return _icon; }

  protected:
    engine::RoutineHost* Host();
    // Steps 1 and 2 of the appear, with `caption` in the text; `then` runs 0.5 s after the icon has
    // arrived.
    void Appear(const std::string& caption, std::function<void()> then);
    // The fade of text and background, the icon's step towards the text, then the flight.
    void Leave(EndPosition endPosition, std::function<void()> onCompleteMove);

    engine::Image* _icon = nullptr;
    engine::Text* _text = nullptr;
    engine::Image* _bg = nullptr;

  private:
    engine::Routine Flight(EndPosition endPosition, std::function<void()> onCompleteMove);
    std::unique_ptr<engine::RoutineHost> _host;
    engine::RoutineHandle _tween;
};
