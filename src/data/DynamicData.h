#pragma once
// The live-data holder, one per root: the change event that tells the screens to refresh after
// each content or profile parse, and the state of the current match.

#include <functional>
#include <memory>

#include "engine/event/Event.h"

// The state of one match; its definition is the match's.
class GameData;

class DynamicData {
  public:
    // Raised after each complete content or profile parse.
    engine::Event<> OnDataChanged;
    // The current match; null before the first match, replaced at each match start.
    std::shared_ptr<::GameData> GameData;

    // Calls every OnDataChanged handler in subscription order, then the refresh hook (even when
    // nobody is subscribed).
    void InvokeDataChanged();

    // What follows every change event: the window manager's refresh of the open window and
    // popups. Set by the interface when it starts; empty until then.
    void SetRefreshHook(std::function<void()> hook) { _refresh = std::move(hook); }

  private:
    std::function<void()> _refresh;
};
