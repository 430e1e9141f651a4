#pragma once
// The base of every popup. The popup manager builds it from its template, calls Init with the
// weight, the data object and the two answer callbacks, and shows or hides it as the order of open
// popups changes. Answering (OnConfirm, OnCancel; the back key through Close -> OnClose ->
// OnCancel) calls the callback the manager installed, which removes the popup and then calls the
// caller's callback. Remove destroys the popup's object.
//
// A popup owns a routine host (Host) for its timers and routines: they die with the popup.

#include <any>
#include <functional>
#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "ui/IClosable.h"
#include "ui/IWindow.h"

class UIBasePopup : public engine::Component, public virtual IWindow<>, public IClosable {
  public:
    using Callback = std::function<void(UIBasePopup*)>;

    ~UIBasePopup() override;

    void Close() override { OnClose(); }
    // Stores weight, data and callbacks; an `orderInLayer` above 0 gives the popup a drawing layer
    // of its own with that sorting order.
    virtual void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                      int orderInLayer = 0);
    void Refresh() override {}
    virtual void Show();
    virtual void Hide();
    virtual void OnConfirm();
    virtual void OnCancel();
    virtual void OnClose() { OnCancel(); }
    void Remove();

    engine::Node& GameObject() override { return GetNode(); }
    int Weight() const { return _weight; }
    const std::any& Data() const { return _data; }

  protected:
    // The popup's own routine host; null without a root.
    engine::RoutineHost* Host();

    std::any _data;
    Callback _confirmCallback;
    Callback _cancelCallback;
    int _weight = 0;

  private:
    std::unique_ptr<engine::RoutineHost> _host;
};
