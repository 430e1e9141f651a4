#pragma once
// Templates: builder functions that make a node subtree, registered under resource paths
// ("Prefabs/UI/Screens/GameScreen"). Windows, popups and effects are built this way.
//
//   registry.Register("Prefabs/Popups/Inform", BuildInformPopup)
//       .Requires("Body/Title")                 // a child path the popup's code looks up
//       .Requires<engine::Text>("Body/Message"); // ... that must also carry a component
//
// Instantiate creates a node named after the path's last part under the parent, then runs the
// builder on it (so the builder reaches the scene's fonts and sprites). An unknown path logs a
// not-found line naming it and returns null; a builder that throws is logged, its partial node is
// removed, and null is returned.
//
// Check builds a template under a scratch parent and lists what is wrong with it (a missing
// required path or component, a throwing builder); tests iterate Paths() and check each.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class TemplateRegistry {
  public:
    using Builder = std::function<void(Node& root)>;

    struct Requirement {
        std::string path;
        std::string what;                        // the component's name, empty for a plain node
        std::function<bool(const Node&)> check;  // null for a plain node
    };

    struct Entry {
        Builder builder;
        std::vector<Requirement> requirements;
    };

    class Registration {
      public:
        explicit Registration(Entry& entry) : _entry(&entry) {}
        Registration& Requires(std::string path) {
            _entry->requirements.push_back({std::move(path), {}, nullptr});
            return *this;
        }
        template <class T>
        Registration& Requires(std::string path, std::string what = typeid(T).name()) {
            _entry->requirements.push_back({std::move(path), std::move(what),
                                            [](const Node& n) { return n.GetComponent<T>() != nullptr; }});
            return *this;
        }

      private:
        Entry* _entry;
    };

    // A later registration of the same path replaces the earlier one (logged).
    Registration Register(std::string path, Builder builder);
    bool Contains(std::string_view path) const { return _entries.find(path) != _entries.end(); }
    std::vector<std::string> Paths() const;
    const std::vector<Requirement>* RequirementsOf(std::string_view path) const;

    Node* Instantiate(std::string_view path, Node& parent) const;
    // Empty when the template builds and has every required part.
    std::vector<std::string> Check(std::string_view path, Node& scratchParent) const;

  private:
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace engine
