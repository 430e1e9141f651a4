#pragma once
// An avatar on screen. Initialize(resourceID) shows the sprite of that resource (nothing for an
// empty id; a resource without a sprite keeps the picture). An icon that is not `enemy` shows the
// player's own avatar: the profile's Icon when it is set up, and again in any frame in which the
// profile's Icon differs from what it shows, so it follows every change of the profile.

#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

class UIProfileIcon : public engine::Component {
  public:
    void Setup(engine::Image* image, bool enemy, engine::CanvasGroup* fadeGroup = nullptr);
    void Initialize(const std::string& resourceID);

    const std::string& ShownId() const { return _shown; }
    engine::Image* image = nullptr;
    bool enemy = false;
    engine::CanvasGroup* fadeGroup = nullptr;

  private:
    void FollowProfile();

    std::string _shown;
    engine::FrameSubscription _frame;
};
