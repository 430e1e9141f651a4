/*
 * Derives the accepted pointer kinds from whichever callbacks are set at the time of the call, and
 * passes each event on to its matching callback.
 */
#include "core/PointerEventRelay.h"

unsigned PointerEventRelay::AcceptedPointerEvents() const {
    unsigned kinds = 0;
    if (_callbacks.OnDown) kinds |= static_cast<unsigned>(engine::PointerKind::Down);
    if (_callbacks.OnUp) kinds |= static_cast<unsigned>(engine::PointerKind::Up);
    // Three callbacks share one kind: with OnDrag alone set, the relay takes the whole drag, and
    // the begin and end handlers do nothing.
    if (_callbacks.OnBeginDrag || _callbacks.OnDrag || _callbacks.OnEndDrag)
        kinds |= static_cast<unsigned>(engine::PointerKind::Drag);
    return kinds;
}

void PointerEventRelay::OnPointerDown(const engine::PointerEvent& e) {
    // Calling an empty std::function throws, so each handler tests first.
    if (_callbacks.OnDown) _callbacks.OnDown(e);
}

void PointerEventRelay::OnPointerUp(const engine::PointerEvent& e) {
    if (_callbacks.OnUp) _callbacks.OnUp(e);
}

void PointerEventRelay::OnBeginDrag(const engine::PointerEvent& e) {
    if (_callbacks.OnBeginDrag) _callbacks.OnBeginDrag(e);
}

void PointerEventRelay::OnDrag(const engine::PointerEvent& e) {
    if (_callbacks.OnDrag) _callbacks.OnDrag(e);
}

void PointerEventRelay::OnEndDrag(const engine::PointerEvent& e) {
    if (_callbacks.OnEndDrag) _callbacks.OnEndDrag(e);
}
