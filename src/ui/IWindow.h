#pragma once
// The window contracts. IWindow<> is any window or popup: its scene object and its refresh.
// IWindow<TController> is a window that a controller of class TController initialises once, when
// the window object is created.

namespace engine {
class Node;
}

template <class TController = void>
class IWindow;

template <>
class IWindow<void> {
  public:
    virtual ~IWindow() = default;
    virtual engine::Node& GameObject() = 0;
    virtual void Refresh() = 0;
};

template <class TController>
class IWindow : public virtual IWindow<> {
  public:
    virtual void Initialize(TController* controller) = 0;
};
