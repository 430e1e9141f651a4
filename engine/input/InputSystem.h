#pragma once
// Pointer and key input for a scene.
//
// Events come from SDL (the mouse, fingers on a touch screen; Escape and the Android back key are the
// back key) or are injected (tests, automation). Either way they are queued and delivered in order by
// Update(), which runs in the frame's Input phase once attached to a loop; the "this frame" key
// states are reset at the start of each Update.
//
// Pointer events go to the topmost touch target under the pointer (Scene::Raycast: sorting order
// first, then drawing order; groups that do not block let touches through; masks clip) and from
// there to the first accepting listener up the tree (see Pointer.h). A press whose target lies in a
// non-interactable canvas group is swallowed whole: nothing receives its down, drag, up or click.
// A listener that throws is logged; input goes on.
//
// Fingers: the first finger down is the pointer (its down, moves and up are a press like the
// mouse's). A second finger while the first is down turns the press into a pinch between the two:
// the press is called off (no click), Pinch events follow as either finger moves, and the pinch
// ends when either lifts. Further fingers are ignored, and no new press begins until every finger
// is up. SDL also turns touches into mouse events and the mouse into touches; those copies are
// dropped so nothing is handled twice.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"

union SDL_Event;

namespace engine {

enum class Key { Back, Enter, Space, Left, Right, Up, Down };
inline constexpr int kKeyCount = 7;
// The keys that edit typed text (held keys repeat).
enum class TextKey { Backspace, Submit };

class InputSystem {
  public:
    // The renderer gives the output size that screen positions refer to.
    InputSystem(Scene& scene, const Renderer& renderer);

    // Runs Update() in the loop's Input phase (until this object dies).
    void Attach(FrameLoop& loop);
    // Reads SDL's event queue on each Update (windowed clients).
    void SetPollSdl(bool on) { _pollSdl = on; }

    // Queued, delivered by the next Update. Positions are output pixels.
    void InjectPointerDown(Vec2 screen);
    void InjectPointerMove(Vec2 screen);
    void InjectPointerUp(Vec2 screen);
    void InjectTap(Vec2 screen);
    // A wheel turn at a position: notches, x to the right, y away from the user.
    void InjectScroll(Vec2 screen, Vec2 notches);
    // A finger on a touch screen, told apart by its id.
    void InjectFingerDown(std::int64_t finger, Vec2 screen);
    void InjectFingerMove(std::int64_t finger, Vec2 screen);
    void InjectFingerUp(std::int64_t finger, Vec2 screen);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    // Typed text (UTF-8) and text-editing keys, delivered in order to onText and onTextKey.
    void InjectText(std::string utf8);
    void InjectTextKey(TextKey key);
    // Translates one SDL event into the queue (mouse, fingers, keys, quit).
    void HandleSdlEvent(const SDL_Event& event);

    void Update();

    bool IsKeyDown(Key key) const { return _down[static_cast<int>(key)]; }
    bool KeyPressedThisFrame(Key key) const { return _pressed[static_cast<int>(key)]; }
    bool KeyReleasedThisFrame(Key key) const { return _released[static_cast<int>(key)]; }
    bool BackReleasedThisFrame() const { return KeyReleasedThisFrame(Key::Back); }

    bool PointerPressed() const { return _press.active; }
    bool Pinching() const { return _pinch.active; }
    // Last known pointer position: output pixels, reference units, world units.
    Vec2 PointerScreen() const { return _pointer; }
    Vec2 PointerReference() const { return ScreenToReference(_pointer); }
    Vec2 PointerWorld() const { return ScreenToWorld(_pointer); }

    Viewport CurrentViewport() const { return _scene.ViewportFor(_renderer.Output()); }
    Vec2 ScreenToReference(Vec2 screen) const { return CurrentViewport().ToReference(screen); }
    Vec2 ScreenToWorld(Vec2 screen) const { return _scene.GetCamera().ToWorld(ScreenToReference(screen)); }
    Vec2 ReferenceToScreen(Vec2 reference) const { return CurrentViewport().ToPixels(reference); }

    // A window close request from SDL.
    bool QuitRequested() const { return _quit; }
    std::function<void()> onQuit;
    // The window was shown, uncovered or resized: what it showed may be gone and must be drawn again.
    std::function<void()> onWindowExposed;
    // Where typed text goes (the focused text field); nothing is typed without them.
    std::function<void(const std::string&)> onText;
    std::function<void(TextKey)> onTextKey;
    // The window lost (false) or regained (true) the focus, or was minimised (false) or restored
    // (true). Called from Update, in event order.
    std::function<void(bool hasFocus)> onFocusChanged;

    // Distance (reference units) the pointer must move while pressed before a drag begins.
    float dragThreshold = 20;

  private:
    enum class Kind {
        Down,
        Move,
        Up,
        Scroll,
        KeyDown,
        KeyUp,
        Text,
        TextEdit,
        FingerDown,
        FingerMove,
        FingerUp
    };
    struct Event {
        Kind kind;
        Vec2 screen;
        Key key = Key::Back;
        std::string text;
        TextKey textKey = TextKey::Backspace;
        Vec2 notches;
        std::int64_t finger = 0;
    };
    struct Target {
        NodeRef node;
        Component* component = nullptr;
        PointerListener* listener = nullptr;
    };
    struct Press {
        bool active = false;
        bool swallowed = false;
        bool dragging = false;
        Vec2 pressRef;
        Vec2 lastRef;
        Vec2 lastWorld;
        Target down, up, click, drag;
    };

    struct Finger {
        std::int64_t id = 0;
        Vec2 screen;
    };
    struct Pinch {
        bool active = false;
        Vec2 lastRef;
        Vec2 lastWorld;
        float lastDistance = 0;
        Target target;
    };

    void Deliver(const Event& e);
    void FingerDown(std::int64_t id, Vec2 screen);
    void FingerMove(std::int64_t id, Vec2 screen);
    void FingerUp(std::int64_t id, Vec2 screen);
    void CancelPress();
    PointerEvent PinchEvent();
    void EndPinch();
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void PointerScroll(Vec2 screen, Vec2 notches);
    static Target FindTarget(Node* from, PointerKind kind);
    static bool Usable(const Target& t);
    PointerEvent MakeEvent(Vec2 screen, Node* hit);
    template <class F>
    void Call(const Target& t, const char* what, F&& f);

    Scene& _scene;
    const Renderer& _renderer;
    FrameSubscription _subscription;
    std::deque<Event> _queue;
    bool _pollSdl = false;
    bool _quit = false;
    bool _down[kKeyCount] = {};
    bool _pressed[kKeyCount] = {};
    bool _released[kKeyCount] = {};
    Vec2 _pointer;
    Press _press;
    // The fingers down, in the order they came (only the first two count), and whether a finger
    // has ended the current touch's press (a pinch): the rest of the touch presses nothing.
    std::vector<Finger> _fingers;
    bool _touchSpent = false;
    Pinch _pinch;
};

}  // namespace engine
