#pragma once
// The stack of closable things (windows and popups) in the order they were opened; the back key
// acts on its top. Each entry remembers the scene object of its closable: an entry whose object has
// been freed is kept in place (pops stay balanced) but Peek gives null for it.

#include <cstddef>
#include <vector>

#include "engine/scene/Node.h"
#include "ui/IClosable.h"

class UIClosableStack {
  public:
    void Push(IClosable& closable, engine::Node& object) { _entries.push_back({&closable, object.Ref()}); }
    // Removes the top entry, whatever it is; nothing on an empty stack.
    void Pop() {
        if (!_entries.empty()) _entries.pop_back();
    }
    // The top closable, or null when the stack is empty or the top's object is gone.
    IClosable* Peek() const {
        if (_entries.empty() || !_entries.back().object) return nullptr;
        return _entries.back().closable;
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
