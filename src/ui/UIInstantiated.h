#pragma once
// The hook through which a feature adds its own components to windows and popups it does not
// build: the window manager raises it when a controller creates its window from its template
// (before the window's first refresh has run: right after InitWindow), and the popup layer when it
// builds a popup (after Init, before it is shown). Handlers get the template path and the new object.
//
// Handlers run in subscription order; a Subscription removes its handler when destroyed. A
// handler subscribed or removed during a raise takes effect from the next raise. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
}

class UIInstantiated {
  public:
    using Handler = std::function<void(const std::string& templatePath, engine::Node& object)>;

    class Subscription {
      public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();
        bool Active() const { return _id != 0; }

      private:
        friend class UIInstantiated;
        explicit Subscription(std::uint64_t id) : _id(id) {}
        std::uint64_t _id = 0;
    };

    [[nodiscard]] static Subscription Subscribe(Handler handler);
    static void Raise(const std::string& templatePath, engine::Node& object);
};
