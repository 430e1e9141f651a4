#pragma once
// The base of every popup. The popup manager builds it from its template, calls Init with the
// weight, the data object and the two answer callbacks, and shows or hides it as the order of open
// popups changes. Answering (OnConfirm, OnCancel; the back key through Close -> OnClose ->
// OnCancel) calls the callback the manager installed, which removes the popup and then calls the
// caller's callback. Remove destroys the popup's object.
//
// A popup's timers and routines run on the routines of its node (Host, RoutinesOf): they die with
// the popup.

#include <any>
#include <functional>
#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "ui/IClosable.h"
#include "ui/IWindow.h"
#include "ui/UIData.h"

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
    // The data object as the T this popup reads: null when none was given, an
    // InvalidOperationException naming the popup when it is of another type (see UIData.h).
    template <class T>
    const T* DataAs() const {
        return UIData::As<T>(_data, Name());
    }
    // The same for a popup that cannot open without its data: none is an error too.
    template <class T>
    const T& RequireData() const {
        if (const T* data = DataAs<T>()) return *data;
        throw InvalidOperationException(UIData::WrongTypeMessage(Name(), typeid(T), _data));
    }
    // The popup's type name, as errors about it give it.
    std::string Name() const { return UIData::TypeName(typeid(*this)); }

  protected:
    // The popup's routine host (its node's); null without a root.
    engine::RoutineHost* Host();

    std::any _data;
    Callback _confirmCallback;
    Callback _cancelCallback;
    int _weight = 0;
};
