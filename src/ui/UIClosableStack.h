#pragma once
// The stack of closable things (windows and popups) in the order they were opened; the back key
// acts on its top. Each entry remembers the scene object of its closable.
//
// - A closable leaves by its own entry (Remove), wherever it stands: answering a popup that is not
//   on top (quests answered under a shop) leaves the entries above it in place.
// - An entry whose object has been freed is never handed out: Peek gives the newest entry whose
//   object is alive, and Remove drops freed entries as it goes.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/scene/Node.h"
#include "ui/IClosable.h"

class UIClosableStack {
  public:
    void Push(IClosable& closable, engine::Node& object) { _entries.push_back({&closable, object.Ref()}); }
    // Removes the newest entry of `closable` (nothing when it has none) and every freed entry.
    void Remove(const IClosable& closable) {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (it->closable == &closable) {
                _entries.erase(std::next(it).base());
                break;
            }
        std::erase_if(_entries, [](const Entry& e) { return !static_cast<bool>(e.object); });
    }
    // The newest closable whose object is alive, or null.
    IClosable* Peek() const {
        auto live = std::find_if(_entries.rbegin(), _entries.rend(),
                                 [](const Entry& e) { return static_cast<bool>(e.object); });
        return live == _entries.rend() ? nullptr : live->closable;
    }
    bool Empty() const { return _entries.empty(); }
    std::size_t Count() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

  private:
    struct Entry {
        IClosable* closable;
        engine::NodeRef object;
    };
    std::vector<Entry> _entries;
};
