#pragma once
// One grade row of the vanity list: the grade's icon and level in one of four panels (current,
// previous, future, upgrade), the price in stars, an improve button (the next grade) and a select
// button (an owned grade, shown on the map instead of the current one after the server agrees).

#include <functional>
#include <memory>
#include <vector>

#include "collection/VanityItemUpgradePanel.h"
#include "data/VanityType.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class SimpleButton;
class VanityGrade;

class UIVanityItemUpgrade : public engine::Component {
  public:
    struct Parts {
        std::vector<VanityItemUpgradePanel> panels;
        SimpleButton* improve = nullptr;
        SimpleButton* select = nullptr;
        engine::Text* starsCost = nullptr;
    };
    void Setup(Parts parts) { _parts = std::move(parts); }

    void Init(VanityType type, std::shared_ptr<VanityGrade> vanityGradeData, std::function<void()> callback,
              std::function<void()> improve);
    void Refresh();
    void SetPanels(VanityItemUpgradePanelType type);

    VanityItemUpgradePanelType Panel() const { return _panel; }
    const std::shared_ptr<VanityGrade>& Grade() const { return _grade; }
    const Parts& GetParts() const { return _parts; }

  private:
    Parts _parts;
    std::shared_ptr<VanityGrade> _grade;
    std::function<void()> _callback;
    VanityItemUpgradePanelType _panel = VanityItemUpgradePanelType::Future;
};
