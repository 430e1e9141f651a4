#pragma once
// The popup next to a tapped vanity object: its name with the owned and total grade counts, the
// level and icon of the next grade and its price in stars, and Upgrade. With every grade owned it
// shows the maximum text instead of the offer. A next grade that also needs another vanity's
// grades names that vanity with its owned count and the count needed. The popup only offers:
// confirming hands the upgrade to the main screen, which asks the server.
//
// Data: the tapped Vanity. Registered under the VANITY_POPUP template path.

#include "ui/UIBasePopup.h"

namespace engine {
class Node;
class Image;
class Text;
class TemplateRegistry;
}  // namespace engine
class SimpleButton;
class Vanity;

class UIVanityPopup : public UIBasePopup {
  public:
    static constexpr const char* LEVEL_FORMAT_KEY = "vanity_level_format";
    struct Parts {
        engine::Node* body = nullptr;
        engine::Image* icon = nullptr;
        engine::Text *name = nullptr, *level = nullptr, *stars = nullptr;
        SimpleButton *close = nullptr, *buy = nullptr;
        engine::Node *upgradeBlock = nullptr, *maxUpgrade = nullptr, *secondCondition = nullptr;
        engine::Text *conditionTitle = nullptr, *conditionCurrent = nullptr, *conditionMax = nullptr;
    };
    void Setup(Parts parts) { _parts = parts; }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    const Parts& GetParts() const { return _parts; }

    static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/VanityPopup";
    static void RegisterTemplate(engine::TemplateRegistry& registry);

  private:
    Parts _parts;
    Vanity* _vanity = nullptr;
};
