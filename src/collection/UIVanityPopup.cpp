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
#include "ui/UIData.h"
#include "ui/UILook.h"
#include "ui/UIPopupManager.h"
#include "ui/UIServices.h"

void UIVanityPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                         int orderInLayer) {
    UIBasePopup::Init(weight, data, std::move(confirmCallback), std::move(cancelCallback), orderInLayer);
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
    const auto setIcon = [this](const std::shared_ptr<VanityGrade>& grade) {
        if (!_parts.icon || !grade) return;
        if (engine::SpritePtr sprite = UILookBuild::FindSprite(_parts.icon->GetNode(), grade->IconResId)) {
            _parts.icon->SetSprite(sprite);
            _parts.icon->SetColor(engine::Color::White());
        }
    };
    if (_parts.name)
        _parts.name->SetText((current ? UIServices::Localize(current->Title) : std::string()) + " " +
                             std::to_string(owned) + "/" + std::to_string(total));
    // "Level 2" / "Уровень 2": the language's own word order.
    const auto levelText = [](int level) {
        return UIServices::Format(UIServices::Localize(LEVEL_FORMAT_KEY), {std::to_string(level)});
    };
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
    const std::size_t costs = next->GradeCosts ? next->GradeCosts->size() : 0;
    if (_parts.secondCondition) _parts.secondCondition->SetActive(costs > 1);
    if (costs <= 1) return;
    if (const auto cost = VanityGrades::FirstCost(*next, VanityGradeCostType::VanityLevels)) {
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

using engine::Node;
using engine::Vec2;

Node& Child(Node& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Node& node = parent.CreateChild(name);
    node.SetRect(anchor, anchor, anchor, position, size);
    return node;
}

engine::Text& Label(Node& node, float size, engine::Color color, std::string text = {}) {
    auto& t = node.AddComponent<engine::Text>(std::move(text));
    t.SetFont("DejaVuSans-Bold");
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(false);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetRaycastTarget(false);
    return t;
}

const engine::Color BROWN{0.36f, 0.25f, 0.22f, 1};

void BuildVanityPopup(Node& root) {
    using UILookBuild::AddImage;
    root.Stretch();
    Node& shadow = root.CreateChild("Shadow");
    shadow.Stretch();
    AddImage(shadow, {"white", {0, 0, 0, 0.55f}, {0, 0, 0, 0.55f}, false}, true);
    UIVanityPopup::Parts p;
    Node& body = Child(root, "Body", {620, 520}, {});
    p.body = &body;
    AddImage(body, {"popup_background", engine::Color::White(), {1, 0.97f, 0.88f, 1}, true}, true);
    // The name with its count ("Transport, level 1 1/3") ends clear of the close button.
    p.name = &Label(Child(body, "Name", {500, 70}, {-40, -50}, {0.5f, 1}), 32, BROWN);
    Node& icon = Child(body, "Icon", {190, 190}, {-150, 40});
    p.icon = &AddImage(icon, {"", engine::Color::White(), {1, 1, 1, 0}, false, true}, false);
    p.level = &Label(Child(body, "Level", {300, 60}, {120, 100}), 44, {0.05f, 0.28f, 0.63f, 1});
    Node& upgrade = Child(body, "Upgrade", {560, 260}, {0, -110});
    p.upgradeBlock = &upgrade;
    Node& condition = Child(upgrade, "SecondCondition", {300, 110}, {120, 110});
    p.secondCondition = &condition;
    p.conditionTitle = &Label(Child(condition, "Title", {300, 50}, {0, 25}), 32, BROWN);
    p.conditionCurrent = &Label(Child(condition, "Current", {100, 50}, {-40, -25}), 34, BROWN);
    Label(Child(condition, "Slash", {30, 50}, {0, -25}), 34, BROWN, "/");
    p.conditionMax = &Label(Child(condition, "Max", {100, 50}, {40, -25}), 34, BROWN);
    Node& buy = Child(upgrade, "Buy", {420, 140}, {0, -40});
    AddImage(buy, {"button_green", engine::Color::White(), {0.26f, 0.63f, 0.28f, 1}, true}, true);
    Node& starIcon = Child(buy, "StarIcon", {84, 84}, {-110, 0});
    AddImage(starIcon, {"icon_hard", engine::Color::White(), {1, 0.84f, 0.25f, 1}, false, true}, false);
    p.stars = &Label(Child(buy, "Stars", {200, 100}, {40, 0}), 64, engine::Color::White());
    p.buy = &buy.AddComponent<SimpleButton>();
    Node& max = Child(body, "MaxUpgrade", {560, 100}, {0, -150});
    p.maxUpgrade = &max;
    UIServices::Localized(Label(max, 44, {0.26f, 0.63f, 0.28f, 1}), "vanity_max_level");
    max.SetActive(false);
    Node& close = Child(body, "Close", {104, 104}, {-10, -10}, {1, 1});
    AddImage(close, {"icon_close", engine::Color::White(), {0.9f, 0.22f, 0.21f, 1}, false, true}, true);
    p.close = &close.AddComponent<SimpleButton>();
    root.AddComponent<UIVanityPopup>().Setup(p);
}

}  // namespace

void UIVanityPopup::RegisterTemplate(engine::TemplateRegistry& registry) {
    registry.Register(TEMPLATE_PATH, BuildVanityPopup)
        .Requires<UIVanityPopup>("", "UIVanityPopup")
        .Requires<SimpleButton>("Body/Upgrade/Buy", "SimpleButton")
        .Requires<SimpleButton>("Body/Close", "SimpleButton");
}
