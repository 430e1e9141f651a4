#pragma once
// A multicast event without arguments for controls (a button's click). Handlers run in the order
// they subscribed; subscribing or unsubscribing during a raise affects the next raise only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class UIEvent {
  public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    HandlerId Subscribe(Handler handler) {
        auto next = std::make_shared<List>(*_handlers);
        next->emplace_back(++_lastId, std::move(handler));
        _handlers = std::move(next);
        return _lastId;
    }
    void Unsubscribe(HandlerId id) {
        auto next = std::make_shared<List>();
        for (const auto& entry : *_handlers)
            if (entry.first != id) next->push_back(entry);
        _handlers = std::move(next);
    }
    void Clear() { _handlers = std::make_shared<List>(); }
    std::size_t Count() const { return _handlers->size(); }

    void Invoke() const {
        const auto snapshot = _handlers;  // handlers may change the list
        for (const auto& entry : *snapshot) entry.second();
    }

  private:
    using List = std::vector<std::pair<HandlerId, Handler>>;
    std::shared_ptr<const List> _handlers = std::make_shared<List>();
    HandlerId _lastId = 0;
};
