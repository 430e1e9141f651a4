#pragma once
// The information bubble next to a control. Init places it at the control, sets its text (texts
// longer than WRAP_LENGTH characters keep the template's width and wrap, shorter ones take their
// own width) and wires the close button (destroys the bubble, then calls the callback) and the link
// button (opens the link address). Shown at once: at the end of the frame the background grows to
// the text's size plus the paddings (GROW_TIME, after two frame times) and slides back on screen
// if its outer corner would leave it.

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class SimpleButton;

class UITooltip : public engine::Component {
  public:
    static constexpr std::size_t WRAP_LENGTH = 35;
    static constexpr double GROW_TIME = 0.25;
    static constexpr double SLIDE_TIME = 0.15;

    struct Parts {
        engine::Node* mainRect = nullptr;
        engine::Node* window = nullptr;
        engine::Image* background = nullptr;
        engine::Text* mainText = nullptr;
        engine::Text* linkText = nullptr;  // optional
        SimpleButton* closeButton = nullptr;
        SimpleButton* linkButton = nullptr;  // optional
        float offsetX = 0;
        float offsetY = 0;
        std::string linkAddress;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(const std::string& text, engine::Node& target, std::function<void()> callback);
    void Close();

    // The size the background grows to, and the move that keeps it on screen (zero when it fits),
    // both known once the bubble has been laid out.
    engine::Vec2 TargetSize() const { return _targetSize; }
    engine::Vec2 ScreenCorrection() const { return _correction; }
    bool IsLaidOut() const { return _laidOut; }
    const Parts& GetParts() const { return _parts; }

    // The move that brings `rect`'s corner pointing away from the centre of a screen of
    // `screenSize` (centred on the origin) back onto the screen.
    static engine::Vec2 KeepOnScreen(engine::Vec2 rectMin, engine::Vec2 rectMax, engine::Vec2 screenSize);

  private:
    engine::Routine LayOut();
    engine::RoutineHost* Host();

    Parts _parts;
    std::function<void()> _closeCallback;
    engine::Vec2 _targetSize;
    engine::Vec2 _correction;
    bool _laidOut = false;
    std::unique_ptr<engine::RoutineHost> _host;
};
