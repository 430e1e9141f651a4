/*
 * Turns SDL events and injected input into calls on pointer listeners, text callbacks and
 * per-frame key flags. Input from both sources goes through one queue, which Update drains in
 * order, so a test's injected tap takes the same path as a real one. Deliver passes each entry to
 * the mouse, finger or key handling; a lone finger acts as the pointer, and a second one ends that
 * press and starts a pinch. Targets are chosen by raycast when a gesture begins, kept until it
 * ends, and checked again before each call. Window, focus and quit callbacks bypass the queue and
 * run as the SDL event is read.
 */
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>

#include <exception>
#include <string>

#include "engine/log/PlatformLog.h"
#include "engine/scene/CanvasGroup.h"

namespace engine {

namespace {

// Starts at the node itself and climbs to the root. One enabled, non-interactable group at any
// level is enough to block, so an interactable group further in cannot lift an outer block;
// disabled groups are passed over.
bool InsideNonInteractableGroup(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (CanvasGroup* g = n->GroupComponent(); g && g->Enabled() && !g->Interactable()) return true;
    return false;
}

// False when either pointer is null, so a release over nothing, or a press that found no click
// target, never counts as a click.
bool SameOrInside(const Node* node, const Node* ancestor) {
    return node && ancestor && (node == ancestor || node->IsDescendantOf(*ancestor));
}

}  // namespace

InputSystem::InputSystem(Scene& scene, const Renderer& renderer) : _scene(scene), _renderer(renderer) {}

void InputSystem::Attach(FrameLoop& loop) {
    // The callback captures this, so it must not outlive the input system.
    _subscription = loop.On(FramePhase::Input, [this](const FrameContext&) { Update(); });
}

// Queues only; no listener runs before the next Update. Positions are in output pixels, the space
// HandleSdlEvent converts to.
void InputSystem::InjectPointerDown(Vec2 screen) {
    _queue.push_back({Kind::Down, screen});
}
void InputSystem::InjectPointerMove(Vec2 screen) {
    _queue.push_back({Kind::Move, screen});
}
void InputSystem::InjectPointerUp(Vec2 screen) {
    _queue.push_back({Kind::Up, screen});
}
// Both halves are delivered in the same Update with no move between them, so a tap can click but
// cannot start a drag.
void InputSystem::InjectTap(Vec2 screen) {
    InjectPointerDown(screen);
    InjectPointerUp(screen);
}
void InputSystem::InjectScroll(Vec2 screen, Vec2 notches) {
    Event e{Kind::Scroll, screen};
    e.notches = notches;
    _queue.push_back(std::move(e));
}
void InputSystem::InjectFingerDown(std::int64_t finger, Vec2 screen) {
    Event e{Kind::FingerDown, screen};
    e.finger = finger;
    _queue.push_back(std::move(e));
}
void InputSystem::InjectFingerMove(std::int64_t finger, Vec2 screen) {
    Event e{Kind::FingerMove, screen};
    e.finger = finger;
    _queue.push_back(std::move(e));
}
void InputSystem::InjectFingerUp(std::int64_t finger, Vec2 screen) {
    Event e{Kind::FingerUp, screen};
    e.finger = finger;
    _queue.push_back(std::move(e));
}
void InputSystem::InjectKeyDown(Key key) {
    _queue.push_back({Kind::KeyDown, {}, key});
}
void InputSystem::InjectText(std::string utf8) {
    // Key::Back merely fills the field that comes before the text; the Text branch of Deliver does
    // not read it. InjectTextKey does the same.
    _queue.push_back({Kind::Text, {}, Key::Back, std::move(utf8)});
}

void InputSystem::InjectTextKey(TextKey key) {
    _queue.push_back({Kind::TextEdit, {}, Key::Back, {}, key});
}

void InputSystem::InjectKeyUp(Key key) {
    _queue.push_back({Kind::KeyUp, {}, key});
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    // Scales by output size over window size: in a window 800 wide with an output 1600 wide, x =
    // 100 becomes 200. An unknown window or a zero size leaves the point unscaled, which also
    // avoids dividing by zero.
    auto toOutput = [&](Uint32 windowId, int x, int y) {
        Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        // Window coordinates can differ from output pixels (high-density displays).
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            const OutputSize out = _renderer.Output();
            if (ww > 0 && wh > 0 && out.width > 0 && out.height > 0)
                p = {p.x * static_cast<float>(out.width) / static_cast<float>(ww),
                     p.y * static_cast<float>(out.height) / static_cast<float>(wh)};
        }
        return p;
    };
    auto keyOf = [](SDL_Keycode k) -> std::optional<Key> {
        switch (k) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                return Key::Back;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return Key::Enter;
            case SDLK_SPACE:
                return Key::Space;
            case SDLK_LEFT:
                return Key::Left;
            case SDLK_RIGHT:
                return Key::Right;
            case SDLK_UP:
                return Key::Up;
            case SDLK_DOWN:
                return Key::Down;
            default:
                return std::nullopt;
        }
    };
    // Finger positions are fractions of the window; the window shows the whole output.
    auto fingerToOutput = [&](const SDL_TouchFingerEvent& f) {
        const OutputSize out = _renderer.Output();
        return Vec2{f.x * static_cast<float>(out.width), f.y * static_cast<float>(out.height)};
    };
    // The mouse events SDL makes from touches, and the touches it makes from the mouse, are copies
    // of events handled in their own right.
    const bool fromTouch = (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
                               ? e.button.which == SDL_TOUCH_MOUSEID
                           : e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                           : e.type == SDL_MOUSEWHEEL  ? e.wheel.which == SDL_TOUCH_MOUSEID
                                                       : false;
    const bool fromMouse =
        (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) &&
        e.tfinger.touchId == SDL_MOUSE_TOUCHID;
    // Without this, one touch would arrive both as a finger and as a mouse press, and its
    // listeners would be called twice.
    if (fromTouch || fromMouse) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                InjectPointerDown(toOutput(e.button.windowID, e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                InjectPointerUp(toOutput(e.button.windowID, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            InjectPointerMove(toOutput(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            InjectFingerDown(e.tfinger.fingerId, fingerToOutput(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            InjectFingerMove(e.tfinger.fingerId, fingerToOutput(e.tfinger));
            break;
        case SDL_FINGERUP:
            InjectFingerUp(e.tfinger.fingerId, fingerToOutput(e.tfinger));
            break;
        case SDL_MOUSEWHEEL: {
            // SDL negates the amounts when it reports a flipped wheel; multiplying by -1 gives the
            // same sign for both settings.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const Vec2 notches{e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            if (notches.x != 0 || notches.y != 0)
                InjectScroll(toOutput(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY), notches);
            break;
        }
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Backspace accepts key repeat, so holding it goes on deleting. Enter submits once per
            // physical press, and is queued as a text key ahead of its ordinary key-down.
            if (e.key.keysym.sym == SDLK_BACKSPACE) InjectTextKey(TextKey::Backspace);
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                InjectTextKey(TextKey::Submit);
            if (!e.key.repeat)
                if (auto k = keyOf(e.key.keysym.sym)) InjectKeyDown(*k);
            break;
        case SDL_KEYUP:
            if (auto k = keyOf(e.key.keysym.sym)) InjectKeyUp(*k);
            break;
        case SDL_QUIT:
            // Set before the callback, so the flag already holds when onQuit runs.
            _quit = true;
            if (onQuit) onQuit();
            break;
        case SDL_WINDOWEVENT:
            // What the window showed may be gone once it is shown, uncovered, restored or resized.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (onWindowExposed) onWindowExposed();
                    break;
                default:
                    break;
            }
            // A second switch, because a restored window needs both reactions: first the exposed
            // callback, then focus gained.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    if (onFocusChanged) onFocusChanged(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (onFocusChanged) onFocusChanged(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void InputSystem::Update() {
    // Pressed and released flags last from one Update to the next; _down is left alone because it
    // tracks keys held across frames.
    for (int i = 0; i < kKeyCount; ++i) _pressed[i] = _released[i] = false;
    // A resized window has resized the canvas before anything is hit-tested on it.
    _scene.FitOutput(_renderer.Output());
    // When SDL's event subsystem is not running, only injected input is handled. Otherwise SDL's
    // events join the queue behind whatever was injected earlier.
    if (_pollSdl && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleSdlEvent(e);
    }
    while (!_queue.empty()) {
        // Copied and popped before delivery, because a handler may queue more input. Such
        // additions are delivered in this same Update, since the loop runs until the queue is
        // empty.
        const Event e = _queue.front();
        _queue.pop_front();
        Deliver(e);
    }
}

void InputSystem::Deliver(const Event& e) {
    const int k = static_cast<int>(e.key);
    switch (e.kind) {
        case Kind::Down:
            PointerDown(e.screen);
            break;
        case Kind::Move:
            PointerMove(e.screen);
            break;
        case Kind::Up:
            PointerUp(e.screen);
            break;
        case Kind::Scroll:
            PointerScroll(e.screen, e.notches);
            break;
        case Kind::FingerDown:
            FingerDown(e.finger, e.screen);
            break;
        case Kind::FingerMove:
            FingerMove(e.finger, e.screen);
            break;
        case Kind::FingerUp:
            FingerUp(e.finger, e.screen);
            break;
        case Kind::KeyDown:
            // Only a change of state sets a flag, so a second down for a held key is not a new
            // press. A key that goes down and up within one Update ends with both flags set and
            // _down false.
            if (!_down[k]) _pressed[k] = true;
            _down[k] = true;
            break;
        case Kind::KeyUp:
            if (_down[k]) _released[k] = true;
            _down[k] = false;
            break;
        case Kind::Text:
            if (onText) onText(e.text);
            break;
        case Kind::TextEdit:
            if (onTextKey) onTextKey(e.textKey);
            break;
    }
}

// The nearest node wins, and on one node the first active component whose mask contains this kind.
// With no taker the result is an empty target, which Usable rejects, so callers need not test for
// it.
InputSystem::Target InputSystem::FindTarget(Node* from, PointerKind kind) {
    for (Node* n = from; n; n = n->Parent())
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            auto* l = dynamic_cast<PointerListener*>(c);
            if (l && c->IsActiveAndEnabled() && (l->AcceptedPointerEvents() & static_cast<unsigned>(kind)))
                return {n->Ref(), c, l};
        }
    return {};
}

bool InputSystem::Usable(const Target& t) {
    Node* n = t.node.Get();
    // The order matters: the node must still exist and still hold the component before the
    // component pointer is followed.
    return n && n->HasComponent(t.component) && t.component->IsActiveAndEnabled() &&
           !InsideNonInteractableGroup(*n);
}

PointerEvent InputSystem::MakeEvent(Vec2 screen, Node* hit) {
    PointerEvent ev;
    ev.screen = screen;
    ev.position = ScreenToReference(screen);
    ev.world = _scene.GetCamera().ToWorld(ev.position);
    // Read from the current press. Callers that have already cleared _press, and the pinch code,
    // overwrite this field afterwards.
    ev.pressPosition = _press.pressRef;
    ev.hit = hit;
    return ev;
}

// Checks the target right before the call, since an earlier handler may have removed or disabled
// it. An exception from the listener is logged and stops here, so the rest of the queue is still
// delivered.
template <class F>
void InputSystem::Call(const Target& t, const char* what, F&& f) {
    if (!Usable(t)) return;
    try {
        f(*t.listener);
    } catch (const std::exception& ex) {
        PlatformLog::Error(std::string("Pointer ") + what + " handler on " + t.node->Name() +
                           " failed: " + ex.what());
    } catch (...) {
        PlatformLog::Error(std::string("Pointer ") + what + " handler on " + t.node->Name() + " failed");
    }
}

void InputSystem::PointerDown(Vec2 screen) {
    _pointer = screen;
    // Must come before _press is replaced below, or the first press would never get its up or
    // end-drag.
    if (_press.active) PointerUp(screen);  // a second down without an up ends the first press
    const Vec2 ref = ScreenToReference(screen);
    const RaycastHit hit = _scene.Raycast(ref);
    _press = Press{};
    // Active even when nothing was hit; the targets then stay empty, and later moves and the
    // release call nobody.
    _press.active = true;
    _press.pressRef = _press.lastRef = ref;
    _press.lastWorld = _scene.GetCamera().ToWorld(ref);
    if (!hit) return;
    if (!hit.interactable) {
        // A blocked hit mutes the whole press: moves and the release are ignored, and nothing
        // behind the blocking node is tried.
        _press.swallowed = true;
        return;
    }
    // Each kind is looked up on its own, so a button can take the down and click while a list
    // around it takes the drag.
    _press.down = FindTarget(hit.node, PointerKind::Down);
    _press.up = FindTarget(hit.node, PointerKind::Up);
    _press.click = FindTarget(hit.node, PointerKind::Click);
    _press.drag = FindTarget(hit.node, PointerKind::Drag);
    const PointerEvent ev = MakeEvent(screen, hit.node);
    Call(_press.down, "down", [&](PointerListener& l) { l.OnPointerDown(ev); });
}

void InputSystem::PointerMove(Vec2 screen) {
    _pointer = screen;
    if (!_press.active || _press.swallowed) return;
    // Moves do no raycast, so the event carries no hit node.
    PointerEvent ev = MakeEvent(screen, nullptr);
    ev.delta = ev.position - _press.lastRef;
    ev.worldDelta = ev.world - _press.lastWorld;
    if (!_press.dragging) {
        // Distance is measured from the press point in reference units. Returning here leaves
        // lastRef alone, so the first drag includes the movement held back: with a threshold of 10
        // and a press at x = 100, a move to 106 does nothing, and a move to 112 begins the drag
        // with a delta of 12.
        if (!Usable(_press.drag) || (ev.position - _press.pressRef).Length() < dragThreshold) return;
        _press.dragging = true;
        Call(_press.drag, "begin-drag", [&](PointerListener& l) { l.OnBeginDrag(ev); });
    }
    _press.lastRef = ev.position;
    _press.lastWorld = ev.world;
    // The move that begins a drag also reports a drag, with the same event.
    Call(_press.drag, "drag", [&](PointerListener& l) { l.OnDrag(ev); });
}

void InputSystem::PointerUp(Vec2 screen) {
    _pointer = screen;
    if (!_press.active) return;
    Press press = _press;
    // Cleared before any handler runs, so a handler finds no press in progress. The local copy
    // supplies the targets and the press position from here on.
    _press = Press{};
    if (press.swallowed) return;
    const Vec2 ref = ScreenToReference(screen);
    const RaycastHit hit = _scene.Raycast(ref);
    PointerEvent ev = MakeEvent(screen, hit.node);
    ev.pressPosition = press.pressRef;
    ev.delta = ref - press.lastRef;
    Call(press.up, "up", [&](PointerListener& l) { l.OnPointerUp(ev); });
    // A drag ends without a click, even when released over the click target.
    if (press.dragging) {
        Call(press.drag, "end-drag", [&](PointerListener& l) { l.OnEndDrag(ev); });
        return;
    }
    // The release must land on the click target's node or inside it, unblocked. Distance does not
    // matter here: a long move with no drag target can still click.
    if (hit && hit.interactable && SameOrInside(hit.node, press.click.node.Get()))
        Call(press.click, "click", [&](PointerListener& l) { l.OnPointerClick(ev); });
}

void InputSystem::PointerScroll(Vec2 screen, Vec2 notches) {
    _pointer = screen;
    // The wheel goes to whatever lies under the pointer now, regardless of any press in progress.
    const RaycastHit hit = _scene.Raycast(ScreenToReference(screen));
    if (!hit || !hit.interactable) return;
    const Target target = FindTarget(hit.node, PointerKind::Scroll);
    PointerEvent ev = MakeEvent(screen, hit.node);
    ev.scroll = notches;
    Call(target, "scroll", [&](PointerListener& l) { l.OnScroll(ev); });
}

// Ends the press with its Up (and EndDrag) but no click: a second finger made it a pinch.
void InputSystem::CancelPress() {
    if (!_press.active) return;
    Press press = _press;
    _press = Press{};
    if (press.swallowed) return;
    // There is no release point, so the last pointer position stands in for it, and no hit node is
    // given.
    PointerEvent ev = MakeEvent(_pointer, nullptr);
    ev.pressPosition = press.pressRef;
    Call(press.up, "up", [&](PointerListener& l) { l.OnPointerUp(ev); });
    if (press.dragging) Call(press.drag, "end-drag", [&](PointerListener& l) { l.OnEndDrag(ev); });
}

void InputSystem::FingerDown(std::int64_t id, Vec2 screen) {
    // A repeated down for a finger already tracked is ignored; a duplicate entry would otherwise
    // count as a second finger.
    for (const Finger& f : _fingers)
        if (f.id == id) return;
    _fingers.push_back({id, screen});
    if (_fingers.size() == 1) {
        if (!_touchSpent) PointerDown(screen);
        return;
    }
    // Only the arrival of a second finger starts a pinch. Further fingers are tracked but start
    // nothing.
    if (_fingers.size() != 2 || _pinch.active) return;
    CancelPress();
    // From here until every finger is lifted, a finger left over from the pinch neither drags nor
    // clicks.
    _touchSpent = true;
    _pinch = Pinch{};
    _pinch.active = true;
    const Vec2 a = ScreenToReference(_fingers[0].screen), b = ScreenToReference(_fingers[1].screen);
    // These starting values must be set before PinchEvent runs, because it measures movement and
    // scale against them.
    _pinch.lastRef = (a + b) * 0.5f;
    _pinch.lastWorld = _scene.GetCamera().ToWorld(_pinch.lastRef);
    _pinch.lastDistance = (b - a).Length();
    const RaycastHit hit = _scene.Raycast(_pinch.lastRef);
    // The pinch stays active without a target, so finger moves are still consumed rather than
    // treated as a drag.
    if (!hit || !hit.interactable) return;
    _pinch.target = FindTarget(hit.node, PointerKind::Pinch);
    PointerEvent ev = PinchEvent();
    ev.hit = hit.node;
    Call(_pinch.target, "begin-pinch", [&](PointerListener& l) { l.OnBeginPinch(ev); });
}

// The pinch event for the first two fingers as they are now, measured against the previous one.
PointerEvent InputSystem::PinchEvent() {
    const Vec2 a = ScreenToReference(_fingers[0].screen), b = ScreenToReference(_fingers[1].screen);
    const Vec2 mid = (a + b) * 0.5f;
    // MakeEvent expects output pixels, so the midpoint is converted back from reference units
    // first.
    PointerEvent ev = MakeEvent(ReferenceToScreen(mid), nullptr);
    ev.pressPosition = mid;
    ev.delta = ev.position - _pinch.lastRef;
    ev.worldDelta = ev.world - _pinch.lastWorld;
    // Fingers (almost) on one spot give no ratio; the next distance counts from where they part.
    constexpr float kMinDistance = 0.5f;
    const float distance = (b - a).Length();
    if (distance >= kMinDistance && _pinch.lastDistance >= kMinDistance)
        ev.pinchScale = distance / _pinch.lastDistance;
    // A distance of 100 then 150 gives a scale of 1.5. If the fingers then close to 0.2, no ratio
    // is set and 150 is kept, so parting to 75 gives 0.5. A pinch that starts at 0.2 takes the
    // first distance of at least 0.5 as its base without giving a ratio.
    if (distance >= kMinDistance || _pinch.lastDistance < kMinDistance) _pinch.lastDistance = distance;
    _pinch.lastRef = ev.position;
    _pinch.lastWorld = ev.world;
    return ev;
}

void InputSystem::FingerMove(std::int64_t id, Vec2 screen) {
    std::size_t i = 0;
    while (i < _fingers.size() && _fingers[i].id != id) ++i;
    if (i == _fingers.size()) return;
    _fingers[i].screen = screen;
    if (_pinch.active) {
        // Later fingers have their position stored above but do not affect the pinch, which uses
        // the first two entries.
        if (i >= 2) return;
        const PointerEvent ev = PinchEvent();
        Call(_pinch.target, "pinch", [&](PointerListener& l) { l.OnPinch(ev); });
        return;
    }
    if (i == 0 && !_touchSpent) PointerMove(screen);
}

void InputSystem::EndPinch() {
    if (!_pinch.active) return;
    const Pinch pinch = _pinch;
    _pinch = Pinch{};
    // Reports the last midpoint measured, not one recomputed from the position where the finger
    // lifted.
    PointerEvent ev = MakeEvent(ReferenceToScreen(pinch.lastRef), nullptr);
    ev.pressPosition = pinch.lastRef;
    Call(pinch.target, "end-pinch", [&](PointerListener& l) { l.OnEndPinch(ev); });
}

void InputSystem::FingerUp(std::int64_t id, Vec2 screen) {
    std::size_t i = 0;
    while (i < _fingers.size() && _fingers[i].id != id) ++i;
    if (i == _fingers.size()) return;
    _fingers[i].screen = screen;
    // Lifting either of the first two fingers ends the pinch; lifting a third leaves it running.
    if (_pinch.active && i < 2)
        EndPinch();
    else if (i == 0 && !_touchSpent)
        PointerUp(screen);
    // Erased only after the branches above, which depend on the finger's index; later fingers then
    // move down one place.
    _fingers.erase(_fingers.begin() + static_cast<std::ptrdiff_t>(i));
    if (_fingers.empty()) _touchSpent = false;
}

}  // namespace engine
