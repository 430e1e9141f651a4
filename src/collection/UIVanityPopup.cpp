/*
 * Fills the popup once, in Init, from the record of the tapped vanity. The data gives the object
 * on the map, its type gives the record in the content, and VanityGrades works out the current and
 * next grades and the counts from that record. A next grade leads to the offer with its price and
 * an optional second condition; without one the maximum text takes the offer's place. The template
 * below builds the nodes and stores them with Setup, which must come before Init.
 */
#include "collection/UIVanityPopup.h"

#include <algorithm>
#include <string>

#include "collection/Vanity.h"
#include "collection/VanityGrades.h"
#include "core/Entry.h"
#include "data/Content.h"
#include "data/VanityData.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"
#include "ui/UIData.h"
#include "ui/UIPopupManager.h"
#include "ui/UIServices.h"

void UIVanityPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                         int orderInLayer) {
    UIBasePopup::Init(weight, data, std::move(confirmCallback), std::move(cancelCallback), orderInLayer);
    // The buttons are wired before the vanity is looked up, so the cross works even when Init
    // returns early for want of a vanity or a record.
    if (_parts.close)
        _parts.close->Initialize([this] {
            UIServices::PlaySound("close_window");
            OnCancel();
        });
    if (_parts.buy)
        _parts.buy->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnConfirm();
        });
    // The data holds a Vanity*, so As gives a pointer to that pointer. Null here means other data,
    // and the stored pointer may be null as well; both end at the check below.
    Vanity* const* vanity = UIData::As<Vanity*>(data, "UIVanityPopup");
    _vanity = vanity ? *vanity : nullptr;
    if (!_vanity) return;
    if (_parts.body) _parts.body->SetAnchoredPosition(_vanity->PopupOffset);
    const ::Content* content = Entry::Content();
    const auto record =
        content ? content->GetVanity(static_cast<std::int32_t>(_vanity->vanityType)) : nullptr;
    if (!record) return;
    const auto current = VanityGrades::Current(*record);
    const auto next = VanityGrades::Next(*record);
    const int owned = VanityGrades::OwnedCount(*record);
    const int total = VanityGrades::Count(*record);
    // The icon is built in the HIDDEN colour and turns white only together with a sprite that was
    // found, so a missing picture changes nothing on it.
    const auto setIcon = [this](const std::shared_ptr<VanityGrade>& grade) {
        if (!_parts.icon || !grade) return;
        if (engine::SpritePtr sprite = UILookBuild::FindSprite(_parts.icon->GetNode(), grade->IconResId)) {
            _parts.icon->SetSprite(sprite);
            _parts.icon->SetColor(engine::Color::White());
        }
    };
    // With 1 of 3 grades owned the title is followed by "1/3". Without a current grade the title
    // is empty and just the counts are left.
    if (_parts.name)
        _parts.name->SetText((current ? UIServices::Localize(current->Title) : std::string()) + " " +
                             std::to_string(owned) + "/" + std::to_string(total));
    // "Level 2" / "Уровень 2": the language's own word order.
    const auto levelText = [](int level) {
        return UIServices::Format(UIServices::Localize(LEVEL_FORMAT_KEY), {std::to_string(level)});
    };
    // No next grade means the maximum: the level is then the owned count, say 3 of 3, and the icon
    // is the current grade's. Otherwise both describe the grade on offer, so with 1 owned the text
    // names level 2.
    if (!next) {
        if (_parts.upgradeBlock) _parts.upgradeBlock->SetActive(false);
        if (_parts.maxUpgrade) _parts.maxUpgrade->SetActive(true);
        if (_parts.level) _parts.level->SetText(levelText(owned));
        if (_parts.secondCondition) _parts.secondCondition->SetActive(false);
        setIcon(current);
        return;
    }
    if (_parts.upgradeBlock) _parts.upgradeBlock->SetActive(true);
    if (_parts.maxUpgrade) _parts.maxUpgrade->SetActive(false);
    if (_parts.level) _parts.level->SetText(levelText(owned + 1));
    setIcon(next);
    if (_parts.stars) _parts.stars->SetText(VanityGrades::StarsText(*next));
    // The first cost is taken to be the stars shown above, so the second condition appears only
    // from two costs on. A missing list counts as none.
    const std::size_t costs = next->GradeCosts ? next->GradeCosts->size() : 0;
    if (_parts.secondCondition) _parts.secondCondition->SetActive(costs > 1);
    if (costs <= 1) return;
    if (const auto cost = VanityGrades::FirstCost(*next, VanityGradeCostType::VanityLevels)) {
        // The cost's Parameters hold the other vanity's id as text. If no such vanity is found,
        // the title is empty and the owned count is 0. The content needs no check here, since
        // record came from it.
        const auto other = content->GetVanity(std::atoi(cost->Parameters.c_str()));
        if (_parts.conditionTitle)
            _parts.conditionTitle->SetText(other ? UIServices::Localize(other->Title) : "");
        if (_parts.conditionCurrent)
            _parts.conditionCurrent->SetText(std::to_string(other ? VanityGrades::OwnedCount(*other) : 0));
        if (_parts.conditionMax) _parts.conditionMax->SetText(std::to_string(cost->Value));
    }
}

// --- the template --------------------------------------------------------------------------------

namespace {

using namespace UIBuild;

void BuildVanityPopup(Node& root) {
    root.Stretch();
    Shadow(root);
    UIVanityPopup::Parts p;
    Node& body = Child(root, "Body", {620, 520}, {});
    p.body = &body;
    AddImage(body, UILook::Default().popupBody);
    // The name with its count ("Transport, level 1 1/3") ends clear of the close button.
    p.name = &AddText(Child(body, "Name", {500, 70}, {-40, -50}, {0.5f, 1}, {0.5f, 1}), 32, BROWN, true);
    Node& icon = Child(body, "Icon", {190, 190}, {-150, 40});
    p.icon = &AddImage(icon, Sprite("", HIDDEN, false, true), false);
    p.level = &AddText(Child(body, "Level", {300, 60}, {120, 100}), 44, NAVY, true);
    Node& upgrade = Child(body, "Upgrade", {560, 260}, {0, -110});
    p.upgradeBlock = &upgrade;
    // A child of the Upgrade block, so it disappears with the whole offer; Init also switches it
    // on its own for a grade with a single cost.
    Node& condition = Child(upgrade, "SecondCondition", {300, 110}, {120, 110});
    p.secondCondition = &condition;
    p.conditionTitle = &AddText(Child(condition, "Title", {300, 50}, {0, 25}), 32, BROWN, true);
    p.conditionCurrent = &AddText(Child(condition, "Current", {100, 50}, {-40, -25}), 34, BROWN, true);
    AddText(Child(condition, "Slash", {30, 50}, {0, -25}), 34, BROWN, true, "/");
    p.conditionMax = &AddText(Child(condition, "Max", {100, 50}, {40, -25}), 34, BROWN, true);
    Node& buy = Child(upgrade, "Buy", {420, 140}, {0, -40});
    AddImage(buy, Sprite("button_green", GREEN, true), true);
    Node& starIcon = Child(buy, "StarIcon", {84, 84}, {-110, 0});
    AddImage(starIcon, Sprite("icon_hard", STAR, false, true), false);
    p.stars = &AddText(Child(buy, "Stars", {200, 100}, {40, 0}), 64, engine::Color::White(), true);
    p.buy = &buy.AddComponent<SimpleButton>();
    // Stands beside the Upgrade block and not inside it, because Init shows one and hides the
    // other. It starts hidden, as the offer is the usual case.
    Node& max = Child(body, "MaxUpgrade", {560, 100}, {0, -150});
    p.maxUpgrade = &max;
    UIServices::Localized(AddText(max, 44, GREEN, true), "vanity_max_level");
    max.SetActive(false);
    p.close = &CrossButton(body, 104, {-10, -10}, {1, 1});
    root.AddComponent<UIVanityPopup>().Setup(p);
}

}  // namespace

void UIVanityPopup::RegisterTemplate(engine::TemplateRegistry& registry) {
    // The paths must match the names given in BuildVanityPopup; Buy is found under Upgrade, so
    // moving the button changes its path too.
    registry.Register(TEMPLATE_PATH, BuildVanityPopup)
        .Requires<UIVanityPopup>("", "UIVanityPopup")
        .Requires<SimpleButton>("Body/Upgrade/Buy", "SimpleButton")
        .Requires<SimpleButton>("Body/Close", "SimpleButton");
}
