#pragma once
// An event of the tutorial with its arguments (none for the full completion). Handlers are called in
// subscription order; a handler subscribed or removed while the event is raised takes effect from the next
// raise. A `Subscription` removes its handler when destroyed and is harmless after the event is gone, so a
// subscriber that keeps its subscription as a member never outlives it.
//
//   TutorialEvent<TutorialType>::Subscription _ended =
//       tutorial.OnTutorialEnded().SubscribeScoped([this](TutorialType t) { ... });
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename... Args>
class TutorialEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = std::uint64_t;

  private:
    struct State;

  public:
    class Subscription {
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
        void Reset() {
            if (auto state = _state.lock()) state->Remove(_id);
            _state.reset();
            _id = 0;
        }
        bool Active() const { return !_state.expired() && _id != 0; }

      private:
        friend class TutorialEvent;
        Subscription(std::weak_ptr<State> state, HandlerId id) : _state(std::move(state)), _id(id) {}
        std::weak_ptr<State> _state;
        HandlerId _id = 0;
    };

    TutorialEvent() : _state(std::make_shared<State>()) {}
    TutorialEvent(const TutorialEvent&) = delete;
    TutorialEvent& operator=(const TutorialEvent&) = delete;

    HandlerId Subscribe(Handler handler) {
        auto list = std::make_shared<List>(*_state->handlers);
        const HandlerId id = _state->nextId++;
        list->emplace_back(id, std::move(handler));
        _state->handlers = std::move(list);
        return id;
    }
    [[nodiscard]] Subscription SubscribeScoped(Handler handler) {
        const HandlerId id = Subscribe(std::move(handler));
        return Subscription(std::weak_ptr<State>(_state), id);
    }
    void Unsubscribe(HandlerId id) { _state->Remove(id); }
    std::size_t Count() const { return _state->handlers->size(); }

    // Calls every handler subscribed when the raise begins.
    void Invoke(Args... args) const {
        const auto snapshot = _state->handlers;
        for (const auto& entry : *snapshot)
            if (entry.second) entry.second(args...);
    }

  private:
    using List = std::vector<std::pair<HandlerId, Handler>>;
    struct State {
        std::shared_ptr<const List> handlers = std::make_shared<const List>();
        HandlerId nextId = 1;
        void Remove(HandlerId id) {
            auto list = std::make_shared<List>(*handlers);
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->first == id) {
                    list->erase(it);
                    handlers = std::move(list);
                    return;
                }
            }
        }
    };
    std::shared_ptr<State> _state;
};
