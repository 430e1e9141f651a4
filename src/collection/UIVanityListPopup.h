#pragma once
// The vanity list: a horizontal row of cards, one per vanity in ascending id (a locked vanity's
// card shows its lock and ignores taps), and for the selected vanity a row per grade from which
// the player buys the next grade or picks an owned one to show. At opening the first available
// vanity is selected; selecting the selected card again does nothing. Refresh (every interface
// refresh, and after a grade is picked) redraws the cards and rebuilds the selected vanity's rows
// from the content. Improving hands the vanity's record to the improve callback (the data object),
// which closes the popups and runs the upgrade on the map.
//
// Data: std::function<void(const VanityData&)>. Registered under the VANITY_LIST_POPUP path.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/VanityType.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Node;
class ScrollView;
class TemplateRegistry;
}  // namespace engine
class SimpleButton;
class UIVanityItem;
class UIVanityItemUpgrade;
class VanityData;

class UIVanityListPopup : public UIBasePopup {
  public:
    using ImproveCallback = std::function<void(const VanityData&)>;
    struct Parts {
        engine::Node* itemsParent = nullptr;
        engine::Node* rowsParent = nullptr;
        engine::ScrollView* itemsView = nullptr;
        engine::ScrollView* rowsView = nullptr;
        SimpleButton* close = nullptr;
    };
    void Setup(Parts parts) { _parts = parts; }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    void Refresh() override;
    void Select(VanityType type);

    const Parts& GetParts() const { return _parts; }
    UIVanityItem* Selected() const { return _selected; }
    UIVanityItem* Item(VanityType type) const;
    const std::vector<UIVanityItemUpgrade*>& Rows() const { return _rows; }
    int RowBuilds() const { return _rowBuilds; }

    static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/VanityListPopup";
    static void RegisterTemplate(engine::TemplateRegistry& registry);

  private:
    void BuildRows(const VanityData& vanity);

    std::weak_ptr<bool> Alive() { return _alive; }

    Parts _parts;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::map<VanityType, UIVanityItem*> _items;
    std::vector<UIVanityItemUpgrade*> _rows;
    UIVanityItem* _selected = nullptr;
    ImproveCallback _improve;
    int _rowBuilds = 0;
};
