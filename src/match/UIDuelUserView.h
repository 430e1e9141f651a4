#pragma once
// One side of the duel popup: the participant's avatar (a profile icon sprite by id) and name.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIDuelUserView : public engine::Component {
  public:
    void Setup(engine::Text* playerName, engine::Text* playerLevel, engine::Image* playerAvatar);
    void Initialize(const std::string& nickname, const std::string& iconId);

    engine::Text* Name() const { return _playerName; }

  private:
    engine::Text* _playerName = nullptr;
    engine::Text* _playerLevel = nullptr;  // laid out, not filled
    engine::Image* _playerAvatar = nullptr;
};
