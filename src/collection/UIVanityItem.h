#pragma once
// One card of the vanity list: the vanity's icon (its current grade's), its name and its owned and
// total grade counts, in one of three panels (open, locked, selected). A locked card ignores taps.

#include <functional>
#include <memory>
#include <vector>

#include "collection/VanityItemPanel.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class SimpleButton;
class VanityData;

class UIVanityItem : public engine::Component {
  public:
    struct Parts {
        std::vector<engine::Image*> icons;
        std::vector<VanityItemPanel> panels;
        std::vector<engine::Text*> names, ownedCounts, totalCounts;
        SimpleButton* button = nullptr;
    };
    void Setup(Parts parts) { _parts = std::move(parts); }

    void Init(std::shared_ptr<VanityData> vanityData, std::function<void()> callback);
    void Refresh();
    void SetState(VanityItemPanelType state);

    const std::shared_ptr<VanityData>& Data() const { return _data; }
    void SetData(std::shared_ptr<VanityData> data) { _data = std::move(data); }
    SimpleButton* Button() const { return _parts.button; }
    VanityItemPanelType State() const { return _state; }

  private:
    void SetIcons();

    Parts _parts;
    std::shared_ptr<VanityData> _data;
    std::function<void()> _callback;
    VanityItemPanelType _state = VanityItemPanelType::Open;
};
