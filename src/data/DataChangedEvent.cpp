/*
 * Keeps the handlers in an immutable list that is copied, changed and swapped on each subscribe or
 * removal. Invoke walks the list it picked up at the start, so handlers can change subscriptions
 * while it runs. A scoped Subscription holds only a weak link to the shared state, so it neither
 * keeps that state alive nor fails once the event is gone.
 */
#include "data/DataChangedEvent.h"

#include <exception>
#include <string>

#include "core/Entry.h"

DataChangedEvent::DataChangedEvent() : _state(std::make_shared<State>()) {
    _state->handlers = std::make_shared<const std::vector<std::pair<HandlerId, Handler>>>();
}

void DataChangedEvent::State::Remove(HandlerId id) {
    // Edits a copy because a running Invoke may still be iterating the current list; if the id is
    // not found the copy is dropped.
    auto list = std::make_shared<std::vector<std::pair<HandlerId, Handler>>>(*handlers);
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->first == id) {
            list->erase(it);
            handlers = std::move(list);
            return;
        }
    }
}

DataChangedEvent::HandlerId DataChangedEvent::Subscribe(Handler handler) {
    auto list = std::make_shared<std::vector<std::pair<HandlerId, Handler>>>(*_state->handlers);
    // Ids start at 1 and are not reused, which leaves 0 free to mean no subscription.
    const HandlerId id = _state->nextId++;
    list->emplace_back(id, std::move(handler));
    _state->handlers = std::move(list);
    return id;
}

DataChangedEvent::Subscription DataChangedEvent::SubscribeScoped(Handler handler) {
    const HandlerId id = Subscribe(std::move(handler));
    return Subscription(std::weak_ptr<void>(_state), id);
}

void DataChangedEvent::Unsubscribe(HandlerId id) {
    _state->Remove(id);
}

std::size_t DataChangedEvent::Count() const {
    return _state->handlers->size();
}

void DataChangedEvent::Invoke() const {
    // Holding the list also keeps a handler's function object alive if it unsubscribes itself
    // while running.
    const auto snapshot = _state->handlers;
    for (const auto& [id, handler] : *snapshot) {
        if (!handler) continue;
        try {
            handler();
        } catch (const std::exception& e) {
            Entry::Log(LogErrorType::CriticalError,
                       std::string("A data-changed handler failed: ") + e.what());
        }
    }
}

DataChangedEvent::Subscription::Subscription(Subscription&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

DataChangedEvent::Subscription& DataChangedEvent::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Drops the handler held so far, which would otherwise stay subscribed with nothing left
        // to remove it.
        Reset();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void DataChangedEvent::Subscription::Reset() {
    // The weak pointer was made from a State, so the cast back from void restores the original
    // type.
    if (auto state = _state.lock()) static_cast<DataChangedEvent::State*>(state.get())->Remove(_id);
    _state.reset();
    _id = 0;
}
