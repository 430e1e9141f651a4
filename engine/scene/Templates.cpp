/*
 * Keeps a map from resource path to builder and requirements, and turns its entries into node
 * subtrees. Register hands back a handle that points into the stored entry, so chained Requires
 * calls write straight into the map, where Check later reads them. Check builds through
 * Instantiate, so both share one build and failure path.
 */
#include "engine/scene/Templates.h"

#include <exception>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {
// Without a slash the whole path is the name: "Prefabs/Popups/Inform" gives "Inform", and plain
// "Inform" stays as it is.
std::string LastPart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

TemplateRegistry::Registration TemplateRegistry::Register(std::string path, Builder builder) {
    auto it = _entries.find(path);
    if (it != _entries.end()) {
        PlatformLog::Warning("Template registered again, replacing the earlier one: " + path);
        // A fresh Entry also drops the earlier requirements. The map element itself stays in
        // place, so a Registration taken earlier still points at it.
        it->second = Entry{std::move(builder), {}};
        return Registration(it->second);
    }
    // std::map does not move its elements on insertion, so the pointer in the Registration
    // survives later registrations.
    return Registration(_entries.emplace(std::move(path), Entry{std::move(builder), {}}).first->second);
}

std::vector<std::string> TemplateRegistry::Paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, _] : _entries) paths.push_back(path);
    return paths;
}

const std::vector<TemplateRegistry::Requirement>* TemplateRegistry::RequirementsOf(
    std::string_view path) const {
    auto it = _entries.find(path);
    return it == _entries.end() ? nullptr : &it->second.requirements;
}

Node* TemplateRegistry::Instantiate(std::string_view path, Node& parent) const {
    auto it = _entries.find(path);
    // An entry whose std::function is empty counts as not found, since calling it would throw
    // std::bad_function_call.
    if (it == _entries.end() || !it->second.builder) {
        PlatformLog::Warning("Template not found: " + std::string(path));
        return nullptr;
    }
    Node& root = parent.CreateChild(LastPart(path));
    try {
        it->second.builder(root);
    } catch (const std::exception& e) {
        PlatformLog::Error("Template " + std::string(path) + " failed to build: " + e.what());
        root.Detach();
        return nullptr;
    } catch (...) {
        PlatformLog::Error("Template " + std::string(path) + " failed to build");
        root.Detach();
        return nullptr;
    }
    return &root;
}

std::vector<std::string> TemplateRegistry::Check(std::string_view path, Node& scratchParent) const {
    std::vector<std::string> problems;
    auto it = _entries.find(path);
    if (it == _entries.end()) return {"not registered: " + std::string(path)};
    Node* root = Instantiate(path, scratchParent);
    if (!root) return {"does not build: " + std::string(path)};
    for (const Requirement& r : it->second.requirements) {
        Node* n = root->Find(r.path);
        // A requirement gives at most one problem: when the node is missing, its component is not
        // asked for.
        if (!n)
            problems.push_back(std::string(path) + ": missing " + r.path);
        else if (r.check && !r.check(*n))
            problems.push_back(std::string(path) + ": " + r.path + " has no " + r.what);
    }
    // Takes the tree off again, so checking many templates does not pile them up under one scratch
    // parent.
    root->Detach();
    return problems;
}

}  // namespace engine
