/*
 * Fills a popup with two horizontal lists: Init makes the cards once from the content, and
 * BuildRows replaces the grade rows at a selection or a refresh. The helpers in the first unnamed
 * namespace build the nodes and return the component that sits on them, while the template at the
 * end supplies only the empty containers, so Setup has to run before Init. A tap on a card goes
 * through Select to BuildRows; a row's buttons come back through the two callbacks given to it
 * there. The popup keeps plain pointers to cards and rows, which belong to their scene nodes.
 */
#include "collection/UIVanityListPopup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "collection/UIVanityItem.h"
#include "collection/UIVanityItemUpgrade.h"
#include "collection/VanityGrades.h"
#include "core/Entry.h"
#include "data/Content.h"
#include "data/VanityData.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"
#include "ui/UIData.h"
#include "ui/UIPopupManager.h"
#include "ui/UIServices.h"

namespace {

using namespace UIBuild;

// One step of a list is size plus spacing: 250 for cards, 284 for rows. The same sizes set the
// content widths in Init and BuildRows and the heights of the views in the template, so a change
// here carries through.
constexpr Vec2 CARD_SIZE{230, 300};
constexpr float CARD_SPACING = 20;
constexpr Vec2 ROW_SIZE{260, 470};
constexpr float ROW_SPACING = 24;

// Used by cards and rows alike. It starts in the HIDDEN colour and, with the last flag false,
// leaves touches to the panel behind it.
engine::Image& Icon(Node& parent, const char* name, Vec2 size, Vec2 position) {
    Node& node = Child(parent, name, size, position);
    return AddImage(node, Sprite("", HIDDEN, false, true), false);
}

// A card: a background per state with the icon, the name and "owned/total" over them.
UIVanityItem& BuildCard(Node& parent, int index) {
    // Anchored at the left middle of the content, so the position is the distance of the card's
    // left edge from the list's start: card 2 stands at 500.
    Node& card =
        Child(parent, "Item", CARD_SIZE, {index * (CARD_SIZE.x + CARD_SPACING), 0}, {0, 0.5f}, {0, 0.5f});
    UIVanityItem::Parts parts;
    const struct {
        const char* name;
        VanityItemPanelType type;
        UISpriteLook look;
    } panels[] = {
        {"Open", VanityItemPanelType::Open, Sprite("panel_light", {1, 1, 1, 1}, true)},
        {"Lock", VanityItemPanelType::Lock, Sprite("button_grey", GREY, true)},
        {"Select", VanityItemPanelType::Select, Sprite("panel_blue", SKY, true)},
    };
    // The three panels cover the whole card one over another, and SetState picks among them. The
    // icon and texts are shared by the states, so they are children of the card and are added
    // after the panels to lie over them.
    for (const auto& p : panels) {
        Node& panel = Stretched(card, p.name);
        // The card's face takes the touch: a tap selects the card, a drag over it moves the list.
        AddImage(panel, p.look, true);
        // The lock is a child of the Lock panel, so it comes and goes with it and needs no
        // handling of its own.
        if (p.type == VanityItemPanelType::Lock) {
            Node& lock = Child(panel, "LockIcon", {70, 70}, {-10, -10}, {1, 1}, {1, 1});
            AddImage(lock, Sprite("icon_lock", LOCK, false, true), false);
        }
        parts.panels.push_back({&panel, p.type});
    }
    parts.icons.push_back(&Icon(card, "Icon", {170, 170}, {0, 40}));
    parts.names.push_back(&AddText(Child(card, "Name", {220, 44}, {0, -75}), 30, BROWN, true));
    Node& counts = Child(card, "Counts", {200, 44}, {0, -118});
    parts.ownedCounts.push_back(&AddText(Child(counts, "Owned", {80, 44}, {-45, 0}), 34, NAVY, true));
    AddText(Child(counts, "Slash", {20, 44}, {0, 0}), 34, NAVY, true, "/");
    parts.totalCounts.push_back(&AddText(Child(counts, "Total", {80, 44}, {45, 0}), 34, NAVY, true));
    // One button on the card serves the three states; it sits above the panels in the tree, not on
    // one of them.
    parts.button = &card.AddComponent<SimpleButton>();
    parts.button->EnableAnimations(false);
    auto& item = card.AddComponent<UIVanityItem>();
    item.Setup(std::move(parts));
    return item;
}

// A grade row: a panel per state, each with the grade's icon and level; the improve button with
// the price on the upgrade panel, the select button on the previous one.
UIVanityItemUpgrade& BuildRow(Node& parent, int index) {
    Node& row = Child(parent, "Row", ROW_SIZE, {index * (ROW_SIZE.x + ROW_SPACING), 0}, {0, 0.5f}, {0, 0.5f});
    UIVanityItemUpgrade::Parts parts;
    const struct {
        const char* name;
        VanityItemUpgradePanelType type;
        UISpriteLook look;
    } panels[] = {
        {"Current", VanityItemUpgradePanelType::Current, Sprite("panel_blue", SKY, true)},
        {"Previous", VanityItemUpgradePanelType::Previous, Sprite("panel_light", {1, 1, 1, 1}, true)},
        {"Future", VanityItemUpgradePanelType::Future, Sprite("button_grey", GREY, true)},
        {"Upgrade", VanityItemUpgradePanelType::Upgrade, Sprite("panel_light", {1, 1, 1, 1}, true)},
    };
    // Unlike on a card, nothing is shared between the panels: each has its own icon and level, so
    // the entry records both for the component to fill.
    for (const auto& p : panels) {
        Node& panel = Stretched(row, p.name);
        AddImage(panel, p.look, true);  // a drag over the row moves the list of grades
        VanityItemUpgradePanel entry{&panel, p.type, nullptr, nullptr};
        entry.icon = &Icon(panel, "Icon", {200, 200}, {0, 80});
        Node& level = Child(panel, "Level", {240, 50}, {0, -50});
        entry.level = &AddText(level, 40, NAVY, true);
        Node& caption = Child(panel, "LevelCaption", {240, 40}, {0, -90});
        UIServices::Localized(AddText(caption, 28, NAVY, true), "level_label");
        Node& action = Child(panel, "Action", {220, 110}, {0, 20}, {0.5f, 0}, {0.5f, 0});
        // Only Previous and Upgrade get a button; Current and Future show a mere sign. Each type
        // occurs once in the table, so select, improve and starsCost are each set once per row.
        switch (p.type) {
            case VanityItemUpgradePanelType::Current:
                AddImage(Child(action, "Check", {90, 90}, {}), Sprite("icon_check", GREEN, false, true),
                         false);
                break;
            case VanityItemUpgradePanelType::Previous: {
                AddImage(action, Sprite("button_blue", BLUE, true), true);
                Node& label = Stretched(action, "Label");
                UIServices::Localized(AddText(label, 36, engine::Color::White(), true), "select_label");
                parts.select = &action.AddComponent<SimpleButton>();
                break;
            }
            case VanityItemUpgradePanelType::Future:
                AddImage(Child(action, "Lock", {80, 80}, {}), Sprite("icon_lock", LOCK, false, true), false);
                break;
            case VanityItemUpgradePanelType::Upgrade: {
                AddImage(action, Sprite("button_green", GREEN, true), true);
                AddImage(Child(action, "Star", {64, 64}, {-55, 0}), Sprite("icon_hard", STAR, false, true),
                         false);
                parts.starsCost =
                    &AddText(Child(action, "Cost", {110, 90}, {35, 0}), 48, engine::Color::White(), true);
                parts.improve = &action.AddComponent<SimpleButton>();
                break;
            }
        }
        parts.panels.push_back(entry);
    }
    auto& component = row.AddComponent<UIVanityItemUpgrade>();
    // The parts are moved away here, so they must be complete by now. BuildRows then calls Init
    // and SetPanels on the result.
    component.Setup(std::move(parts));
    return component;
}

// Gives an empty list when there is no content. Null records are dropped before the sort, because
// the comparison reads Id without a check. The list shares ownership, so the records stay alive
// while Init walks it.
std::vector<std::shared_ptr<VanityData>> SortedVanities() {
    std::vector<std::shared_ptr<VanityData>> list;
    if (const ::Content* content = Entry::Content(); content && content->Vanity)
        for (const auto& v : *content->Vanity)
            if (v) list.push_back(v);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    return list;
}

}  // namespace

void UIVanityListPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                             int orderInLayer) {
    // The data is copied to the base, not moved, because the improve callback is still to be read
    // from it below.
    UIBasePopup::Init(weight, data, std::move(confirmCallback), std::move(cancelCallback), orderInLayer);
    // With data of another type _improve stays empty, and the improve button of a row then does
    // nothing.
    if (const auto* improve = UIData::As<ImproveCallback>(data, "UIVanityListPopup")) _improve = *improve;
    if (_parts.close)
        _parts.close->Initialize([this] {
            UIServices::PlaySound("close_obj_editor");
            OnCancel();
        });
    if (!_parts.itemsParent) return;
    int index = 0;
    const auto vanities = SortedVanities();
    for (const auto& vanity : vanities) {
        UIVanityItem& item = BuildCard(*_parts.itemsParent, index++);
        // A vanity's id doubles as its VanityType, which is the key of _items and what Select
        // compares with.
        const VanityType type = static_cast<VanityType>(vanity->Id);
        _items[type] = &item;
        // The tap remembers the type and not the record, since Refresh gives the card a new record
        // later.
        item.Init(vanity, [this, type] {
            UIServices::PlaySound("tap_tab");
            Select(type);
        });
        item.SetState(vanity->IsAvailable ? VanityItemPanelType::Open : VanityItemPanelType::Lock);
    }
    // The last card has no gap after it: 4 cards give 4 * 250 - 20 = 980. With no cards the sum
    // would be -20, so it is held at 0.
    _parts.itemsParent->SetRect(
        {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
        {std::max(0.f, index * (CARD_SIZE.x + CARD_SPACING) - CARD_SPACING), CARD_SIZE.y});
    // Runs after the loop above, because Select looks the card up in _items. If no vanity is
    // available, nothing is selected and no rows are built.
    for (const auto& vanity : vanities)
        if (vanity->IsAvailable) {
            Select(static_cast<VanityType>(vanity->Id));
            break;
        }
    if (_parts.itemsView) _parts.itemsView->SetHorizontalNormalizedPosition(0);
}

// Uses find and not the index operator, which would add a null card for an unknown type; Refresh
// calls the cards in the map without a null check.
UIVanityItem* UIVanityListPopup::Item(VanityType type) const {
    auto it = _items.find(type);
    return it == _items.end() ? nullptr : it->second;
}

// Does not test for a lock itself: it relies on locked cards ignoring taps and on Init passing an
// available vanity. That is why the card left behind can simply go back to Open.
void UIVanityListPopup::Select(VanityType type) {
    if (_selected && _selected->Data() && _selected->Data()->Id == static_cast<int>(type)) return;
    if (_selected) _selected->SetState(VanityItemPanelType::Open);
    _selected = Item(type);
    if (!_selected || !_selected->Data()) return;
    BuildRows(*_selected->Data());
    _selected->SetState(VanityItemPanelType::Select);
    // Comes after BuildRows, since the width of the content depends on how many grades the new
    // vanity has.
    if (_parts.rowsView) _parts.rowsView->SetHorizontalNormalizedPosition(0);
}

void UIVanityListPopup::BuildRows(const VanityData& vanity) {
    ++_rowBuilds;
    // The rows belong to their nodes, so destroying a node ends its row. The list is cleared
    // before the early return below, so that Rows() holds no pointers to destroyed rows when there
    // are no grades.
    for (UIVanityItemUpgrade* row : _rows) row->GetNode().Destroy();
    _rows.clear();
    if (!_parts.rowsParent || !vanity.Grades) return;
    // Sorts a copy of the pointers, which leaves the order in the content's own list untouched.
    std::vector<std::shared_ptr<VanityGrade>> grades;
    for (const auto& g : *vanity.Grades)
        if (g) grades.push_back(g);
    std::stable_sort(grades.begin(), grades.end(),
                     [](const auto& a, const auto& b) { return a->GradeIndex < b->GradeIndex; });
    const int highestOwned = VanityGrades::HighestOwned(vanity);
    const VanityType type = static_cast<VanityType>(vanity.Id);
    // The improve callback keeps the id and finds the record when tapped, because a profile update
    // may have replaced this one by then.
    const int id = vanity.Id;
    int index = 0;
    for (const auto& grade : grades) {
        UIVanityItemUpgrade& row = BuildRow(*_parts.rowsParent, index++);
        // The flag dies with the popup, so an expired pointer means that "this" is gone too. Both
        // callbacks must test it before they touch a member.
        std::weak_ptr<bool> alive = Alive();
        row.Init(
            type, grade,
            [this, alive] {
                if (!alive.expired()) Refresh();
            },
            [this, alive, id] {
                if (alive.expired() || !_improve) return;
                const ::Content* content = Entry::Content();
                if (const auto record = content ? content->GetVanity(id) : nullptr) {
                    // Running the copy keeps the function alive even if the popup and its _improve
                    // are destroyed during the call; record is a shared pointer held here for the
                    // same reason.
                    const ImproveCallback improve = _improve;  // the list closes on the way
                    improve(*record);
                }
            });
        // The order of the tests matters. With grade 1 current, grade 2 the highest owned and four
        // grades in all, 1 is Current, 2 is Previous, 3 is Upgrade and 4 is Future. Previous thus
        // means owned but not shown, even when the grade is above the current one, and Upgrade
        // must be tested before Future, whose condition it also meets.
        VanityItemUpgradePanelType panel;
        if (grade->GradeIndex == vanity.CurrentGradeLevel)
            panel = VanityItemUpgradePanelType::Current;
        else if (grade->GradeIndex == highestOwned + 1)
            panel = VanityItemUpgradePanelType::Upgrade;
        else if (grade->GradeIndex > highestOwned)
            panel = VanityItemUpgradePanelType::Future;
        else
            panel = VanityItemUpgradePanelType::Previous;
        row.SetPanels(panel);
        _rows.push_back(&row);
    }
    // Same sum as for the cards: 5 rows give 5 * 284 - 24 = 1396.
    _parts.rowsParent->SetRect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                               {std::max(0.f, index * (ROW_SIZE.x + ROW_SPACING) - ROW_SPACING), ROW_SIZE.y});
}

// Without content the popup stays as it is, and a card whose vanity has no record in the content
// keeps its old one.
void UIVanityListPopup::Refresh() {
    const ::Content* content = Entry::Content();
    if (!content) return;
    // The records are replaced at every profile update: take the new ones.
    for (auto& [type, item] : _items)
        if (const auto record = content->GetVanity(static_cast<int>(type))) {
            item->SetData(record);
            item->Refresh();
        }
    // Must follow the loop: only then does the selected card hold the new record from which the
    // rows are built.
    if (_selected && _selected->Data()) BuildRows(*_selected->Data());
}

// --- the template --------------------------------------------------------------------------------

namespace {

engine::ScrollView& HorizontalView(Node& body, const char* name, Vec2 size, Vec2 position, Node*& content) {
    Node& view = Child(body, name, size, position);
    view.AddComponent<engine::RectMask>();
    // The gaps between the cards drag the list too.
    AddImage(view, {"white", {0, 0, 0, 0}, {0, 0, 0, 0}, false}, true);
    // Has no size yet: Init widens the content of the cards and BuildRows that of the grades.
    content = &Child(view, "Content", {0, 0}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.vertical = false;
    scroll.SetContent(content);
    return scroll;
}

void BuildVanityListPopup(Node& root) {
    root.Stretch();
    Shadow(root);
    Node& body = Child(root, "Body", {1000, 1100}, {0, 0});
    AddImage(body, UILook::Default().popupBody);
    UIVanityListPopup::Parts p;
    // A view 920 wide holds three whole cards (730) or three rows (828); a fourth makes the
    // content wider than the view.
    p.itemsView = &HorizontalView(body, "Items", {920, CARD_SIZE.y + 20}, {0, 300}, p.itemsParent);
    p.rowsView = &HorizontalView(body, "Rows", {920, ROW_SIZE.y + 20}, {0, -170}, p.rowsParent);
    p.close = &CrossButton(body, 104, {10, 10}, {1, 1});
    root.AddComponent<UIVanityListPopup>().Setup(p);
}

}  // namespace

void UIVanityListPopup::RegisterTemplate(engine::TemplateRegistry& registry) {
    // The paths repeat the node names used in BuildVanityListPopup and by CrossButton, so renaming
    // a node means changing its path here as well.
    registry.Register(TEMPLATE_PATH, BuildVanityListPopup)
        .Requires<UIVanityListPopup>("", "UIVanityListPopup")
        .Requires<engine::ScrollView>("Body/Items", "ScrollView")
        .Requires<engine::ScrollView>("Body/Rows", "ScrollView")
        .Requires<SimpleButton>("Body/Close", "SimpleButton");
}
