/*
 * Keeps a process-wide list of handlers and calls each non-empty one when an object is raised. The
 * list is copy-on-write: subscribing or removing builds a new vector and swaps it in, so a running
 * raise keeps iterating the vector it started with.
 */
#include "ui/UIInstantiated.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using List = std::vector<std::pair<std::uint64_t, UIInstantiated::Handler>>;

// Ids start at 1 because a Subscription holding 0 owns no handler.
struct Handlers {
    std::shared_ptr<const List> list = std::make_shared<const List>();
    std::uint64_t nextId = 1;
};

Handlers& All() {
    static Handlers handlers;
    return handlers;
}

void Remove(std::uint64_t id) {
    Handlers& all = All();
    auto list = std::make_shared<List>(*all.list);
    std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
    all.list = std::move(list);
}

}  // namespace

UIInstantiated::Subscription::Subscription(Subscription&& other) noexcept
    : _id(std::exchange(other._id, 0)) {}

UIInstantiated::Subscription& UIInstantiated::Subscription::operator=(Subscription&& other) noexcept {
    // Without this check a self-move would remove the handler it should keep.
    if (this != &other) {
        Reset();
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void UIInstantiated::Subscription::Reset() {
    if (_id != 0) Remove(_id);
    _id = 0;
}

UIInstantiated::Subscription UIInstantiated::Subscribe(Handler handler) {
    Handlers& all = All();
    auto list = std::make_shared<List>(*all.list);
    const std::uint64_t id = all.nextId++;
    list->emplace_back(id, std::move(handler));
    all.list = std::move(list);
    return Subscription(id);
}

void UIInstantiated::Raise(const std::string& templatePath, engine::Node& object) {
    // Holding the shared pointer also keeps a handler alive while it removes itself.
    const auto snapshot = All().list;
    for (const auto& entry : *snapshot)
        if (entry.second) entry.second(templatePath, object);
}
