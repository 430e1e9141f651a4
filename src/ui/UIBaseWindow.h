#pragma once
// The base of full-screen windows. UIBaseWindow<> is a window component that the back key closes by
// going to the previous window; UIBaseWindow<TController> adds the controller that owns it, given
// once by Initialize (a missing controller is an argument error).

#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "ui/IClosable.h"
#include "ui/IWindow.h"

template <class TController = void>
class UIBaseWindow;

template <>
class UIBaseWindow<void> : public engine::Component, public virtual IWindow<>, public IClosable {
  public:
    engine::Node& GameObject() override { return GetNode(); }
    void Refresh() override {}
    virtual void ShowPreviousWindow() = 0;
    void Close() override { ShowPreviousWindow(); }
};

template <class TController>
class UIBaseWindow : public UIBaseWindow<>, public IWindow<TController> {
  public:
    static constexpr const char* NO_CONTROLLER_MESSAGE = "Can't initialize window without controller!";

    TController* Controller() const { return _controller; }

    void Initialize(TController* controller) override {
        if (!controller) throw std::invalid_argument(NO_CONTROLLER_MESSAGE);
        _controller = controller;
    }
    void ShowPreviousWindow() override {}

  private:
    TController* _controller = nullptr;
};
