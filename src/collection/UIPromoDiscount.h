#pragma once
// The shop's promotion banner: one localized text, the promotion's title.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class UIPromoDiscount : public engine::Component {
  public:
    void Setup(engine::Text* text) { _text = text; }
    void Init(const std::string& titleKey);

  private:
    engine::Text* _text = nullptr;
};
