#pragma once
// A button on an animated graphic: one click callback.

#include <functional>

#include "ui/UIButtonBase.h"

class UIAnimatedButton : public UIButtonBase {
  public:
    void Initialize(std::function<void()> callback) { _callback = std::move(callback); }
    void OnClick() override {
        if (auto callback = _callback) callback();
    }

  private:
    std::function<void()> _callback;
};
