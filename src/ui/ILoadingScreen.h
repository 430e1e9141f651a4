#pragma once
// What the window manager needs of the loading curtain: it forwards ShowLoadscreen and
// HideLoadscreen unchanged. The curtain is built under UIManager::LoadingScreenLayer() (drawn over
// windows and popups, under popups with their own draw order of 11000).

#include <functional>
#include <string>

#include "ui/LOADSCREEN_SHOW_MODE.h"

class ILoadingScreen {
  public:
    virtual ~ILoadingScreen() = default;
    virtual void Show(std::function<void()> onComplete, const std::string& label,
                      LOADSCREEN_SHOW_MODE mode) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
};
