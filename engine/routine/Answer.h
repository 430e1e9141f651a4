#pragma once
// The awaitable form of a call that answers once through a callback: the service keeps its
// callback form and adds one that returns an Answer, so a flow of several calls reads top to
// bottom in one routine.
//
//   engine::Answer<bool> ServerManager::OpenHint() {
//       engine::Answer<bool> answer;
//       OpenHint(answer.Callback());
//       return answer;
//   }
//   ...
//   if (!co_await server.OpenHint()) co_return;
//
// Rules:
// - co_await gives the answer (moved out). An answer that came before the co_await is taken at
//   once, without waiting a frame; otherwise the routine resumes in the first frame after it
//   came (the answer is checked once per frame, on the main thread).
// - Only the first call of the callback counts; later calls are ignored.
// - The callback may outlive the Answer and the routine waiting for it: calling it then is
//   harmless. A routine waiting for an answer that never comes waits until it is killed, so give
//   Answers only to calls that always answer (a call that answers "on success" only is awaited as
//   a bool or not at all).
// - An Answer is awaited once.

#include <memory>
#include <optional>
#include <utility>

#include "engine/routine/Routine.h"

namespace engine {

namespace detail {
template <class T>
struct AnswerState {
    std::optional<T> value;
};
struct AnswerStateVoid {
    bool answered = false;
};
}  // namespace detail

template <class T>
class [[nodiscard]] Answer {
  public:
    Answer() : _state(std::make_shared<detail::AnswerState<T>>()) {}

    // The callback to hand to the callback form of the call.
    auto Callback() const {
        return [state = _state](T value) {
            if (!state->value) state->value.emplace(std::move(value));
        };
    }
    bool Answered() const { return _state->value.has_value(); }

    bool await_ready() {
        _wait = Wait::Until([state = _state] { return state->value.has_value(); });
        return _wait.await_ready();
    }
    void await_suspend(Routine::Handle h) { _wait.await_suspend(h); }
    T await_resume() { return std::move(*_state->value); }

  private:
    std::shared_ptr<detail::AnswerState<T>> _state;
    WaitAwaiter _wait;
};

template <>
class [[nodiscard]] Answer<void> {
  public:
    Answer() : _state(std::make_shared<detail::AnswerStateVoid>()) {}

    auto Callback() const {
        return [state = _state] { state->answered = true; };
    }
    bool Answered() const { return _state->answered; }

    bool await_ready() {
        _wait = Wait::Until([state = _state] { return state->answered; });
        return _wait.await_ready();
    }
    void await_suspend(Routine::Handle h) { _wait.await_suspend(h); }
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<detail::AnswerStateVoid> _state;
    WaitAwaiter _wait;
};

}  // namespace engine
