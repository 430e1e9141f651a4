#pragma once
// A multicast event with scoped subscriptions: the owner raises it, subscribers hold a Subscription
// object for as long as they want to be called.
//
//   class Button { public: engine::Event<> OnClick; ... OnClick.Invoke(); };
//   class Screen { engine::Event<>::Subscription _click; ...
//       _click = button.OnClick.Subscribe([this] { Open(); }); };
//
// Rules that users of events rely on:
//
// - A subscription is an object. Dropping it (destruction, Reset, assigning another one over it)
//   removes its handler; it is harmless after the event is gone. Moving it moves the subscription.
// - Handlers are called in the order they subscribed. The same handler may subscribe more than
//   once and is then called as often; each subscription removes only its own handler.
// - A raise calls the handlers subscribed when it begins. A handler added during a raise is first
//   called by the next raise; a handler removed during a raise, before its turn came, is not
//   called (so a subscriber that an earlier handler destroyed is never called).
// - A handler may raise the same event again (the inner raise follows the same rules), subscribe,
//   unsubscribe itself or others, or destroy the event's owner together with the event: the raise
//   then stops after that handler, and the handler's own captures stay alive until it returns.
// - A handler that throws is logged on the platform log's error channel and the other handlers
//   still run; the exception does not reach the code that raised the event.
// - An empty handler is not subscribed: Subscribe returns an inactive subscription.
// - Count is the number of subscriptions alive now (removed ones are not counted, even while a
//   raise is still walking the list).
// - Main thread only; the event is neither copied nor moved (subscriptions point at it).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Logs a handler that threw, naming what it threw, so the raise can go on.
void ReportFailedEventHandler(std::exception_ptr error) noexcept;
}  // namespace detail

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

  private:
    struct Slot {
        std::uint64_t id = 0;
        bool live = true;
        Handler handler;
    };
    struct State {
        // Slots are shared so a handler that is running stays alive while the list changes.
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 1;
        std::size_t live = 0;
        int raising = 0;
        bool closed = false;

        void Remove(std::uint64_t id) {
            for (auto& slot : slots) {
                if (slot->id == id && slot->live) {
                    slot->live = false;
                    --live;
                    break;
                }
            }
            Compact();
        }
        // Dead slots leave the list once no raise is walking it.
        void Compact() {
            if (raising > 0) return;
            std::erase_if(slots, [](const std::shared_ptr<Slot>& slot) { return !slot->live; });
        }
    };

  public:
    class [[nodiscard]] Subscription {
      public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept
            : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                _state = std::move(other._state);
                _id = std::exchange(other._id, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        // Removes the handler now; does nothing when it is already gone.
        void Reset() {
            if (auto state = _state.lock()) state->Remove(_id);
            _state.reset();
            _id = 0;
        }
        // True while the handler is subscribed to an event that still exists.
        bool Active() const {
            auto state = _state.lock();
            if (!state || state->closed) return false;
            for (const auto& slot : state->slots)
                if (slot->id == _id) return slot->live;
            return false;
        }

      private:
        friend class Event;
        Subscription(std::weak_ptr<State> state, std::uint64_t id) : _state(std::move(state)), _id(id) {}
        std::weak_ptr<State> _state;
        std::uint64_t _id = 0;
    };

    Event() : _state(std::make_shared<State>()) {}
    ~Event() { _state->closed = true; }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        const std::uint64_t id = _state->nextId++;
        _state->slots.push_back(std::make_shared<Slot>(Slot{id, true, std::move(handler)}));
        ++_state->live;
        return Subscription(_state, id);
    }

    std::size_t Count() const { return _state->live; }

    void Invoke(Args... args) const {
        // The raise holds the state: a handler may destroy this event and its owner.
        const std::shared_ptr<State> state = _state;
        const std::size_t count = state->slots.size();
        ++state->raising;
        for (std::size_t i = 0; i < count && !state->closed; ++i) {
            const std::shared_ptr<Slot> slot = state->slots[i];
            if (!slot->live) continue;
            try {
                slot->handler(args...);
            } catch (...) {
                detail::ReportFailedEventHandler(std::current_exception());
            }
        }
        --state->raising;
        state->Compact();
    }

  private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
