#pragma once
// An event without arguments: handlers are called in the order they subscribed. The same handler
// may subscribe more than once and is then called as often; removing an id that is not subscribed
// does nothing. Subscribing or unsubscribing while the event is being raised affects the next raise
// only (the raise calls the handlers that were subscribed when it began).
//
//   auto id = dynamicData.OnDataChanged.Subscribe([this] { Refresh(); });
//   dynamicData.OnDataChanged.Unsubscribe(id);
// or, tied to the subscriber's lifetime:
//   DataChangedEvent::Subscription _refresh = dynamicData.OnDataChanged.SubscribeScoped(...);
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DataChangedEvent {
  public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    // Unsubscribes its handler when destroyed or reset; harmless after the event is gone.
    class Subscription {
      public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();

      private:
        friend class DataChangedEvent;
        Subscription(std::weak_ptr<void> state, HandlerId id) : _state(std::move(state)), _id(id) {}
        std::weak_ptr<void> _state;
        HandlerId _id = 0;
    };

    DataChangedEvent();

    HandlerId Subscribe(Handler handler);
    [[nodiscard]] Subscription SubscribeScoped(Handler handler);
    void Unsubscribe(HandlerId id);
    std::size_t Count() const;

    // Calls every handler subscribed now. A handler that throws is logged and the others still run.
    void Invoke() const;

  private:
    struct State {
        std::shared_ptr<const std::vector<std::pair<HandlerId, Handler>>> handlers;
        HandlerId nextId = 1;
        void Remove(HandlerId id);
    };
    std::shared_ptr<State> _state;
};
