#pragma once
// The popup layer's contract, for the services below the interface that need to put a message in
// front of the player (the bundle download's connection warning, say). The popup layer itself
// (UIPopupManager) stands in ui/.

#include <any>
#include <functional>

#include "core/UIpopupType.h"

class UIBasePopup;

class IUIPopupManager {
  public:
    using Callback = std::function<void(UIBasePopup*)>;

    // The draw order of popups that must be seen and answered while the loading screen is up.
    static constexpr int ABOVE_LOADSCREEN_ORDER = 11000;

    virtual ~IUIPopupManager() = default;

    // Builds and shows a popup of a registered type with its data and answers; null when it
    // could not be built (the reason is logged).
    virtual UIBasePopup* ShowPopup(UIpopupType type, std::any data = {}, int weight = 1,
                                   Callback confirmCallback = {}, Callback cancelCallback = {},
                                   double removeDelay = 0, int orderInLayer = 0) = 0;
    // Destroys every open popup at once, without answers.
    virtual void HideAll() = 0;
};
