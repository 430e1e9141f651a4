#pragma once
// A two-state marker: SetState(true) shows the "on" button image and icon, SetState(false) the
// "off" pair.

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

class UISettingsTumbler : public engine::Component {
  public:
    void Setup(engine::Node* onImage, engine::Node* offImage, engine::Node* onIcon, engine::Node* offIcon);
    void SetState(bool state);
    bool State() const { return _state; }

  private:
    engine::Node* _on = nullptr;
    engine::Node* _off = nullptr;
    engine::Node* _onIcon = nullptr;
    engine::Node* _offIcon = nullptr;
    bool _state = false;
};
