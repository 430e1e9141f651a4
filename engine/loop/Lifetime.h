#pragma once
// The lifetime of an owner, for the callbacks it hands to others (services, buttons, animations,
// other threads through the main-thread queue). Guard wraps a callback so that calling it does
// nothing once the owner's Lifetime has ended; the owner holds the Lifetime as a member and no
// longer needs a liveness flag of its own.
//
//   class Screen {
//       engine::Lifetime _lifetime;
//       void Start() { server.AuthFB(_lifetime.Guard([this](bool ok) { OnSignedIn(ok); })); }
//   };
//
// Rules:
// - A guarded callback called after the Lifetime is destroyed (or after End) does nothing and
//   returns; the wrapped callable and what it captured are kept until the guarded copy goes.
// - End() ends the current lifetime at once (what was guarded so far goes quiet) and starts a new
//   one for what is guarded afterwards; a screen that is reused calls it when it is taken down.
// - A guarded callback may be copied, moved and called any number of times while the owner lives.
// - Only callbacks that return nothing can be guarded (a silent call has no value to give).
// - The check and the owner's destruction must happen on one thread (the main thread): a guard
//   keeps a callback from reaching a dead owner, it does not make the owner thread-safe.

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Lifetime {
  public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <class F>
    auto Guard(F callback) const {
        return [alive = std::weak_ptr<const Token>(_token), callback = std::move(callback)](auto&&... args) {
            static_assert(std::is_void_v<decltype(callback(std::forward<decltype(args)>(args)...))>,
                          "a guarded callback returns nothing");
            if (alive.expired()) return;
            callback(std::forward<decltype(args)>(args)...);
        };
    }

    void End() { _token = std::make_shared<const Token>(); }

  private:
    struct Token {};
    std::shared_ptr<const Token> _token = std::make_shared<const Token>();
};

}  // namespace engine
