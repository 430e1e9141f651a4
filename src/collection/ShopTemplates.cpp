/*
 * Builds the shop popup's node tree in code and registers the builder under the popup's path. Each
 * step creates a child node, puts an image, a text or a button on it and keeps the pointer in a
 * Parts struct, which goes to UIShopPopup::Setup at the very end. The struct also carries
 * functions for later use: they build a pack card, buy a pack, make a calendar day and make a
 * flying coin. The order of creation matters, since later siblings are drawn over earlier ones.
 */
#include "collection/ShopTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "collection/LocalTestStore.h"
#include "collection/UIPromoDiscount.h"
#include "collection/UIShopElement.h"
#include "collection/UIShopPopup.h"
#include "core/Entry.h"
#include "core/IDailyRewardItem.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIAnimatedButton.h"
#include "ui/UIAnimation.h"
#include "ui/UILook.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace ShopTemplates {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using UILookBuild::AddImage;

const char* FONT = "DejaVuSans";
const char* BOLD = "DejaVuSans-Bold";
const Color BROWN{0.36f, 0.25f, 0.22f, 1};
const Color CREAM{1, 0.97f, 0.88f, 1};
const Color GOLD{1, 0.76f, 0.03f, 1};
const Color GREEN{0.26f, 0.63f, 0.28f, 1};
const Color RED{0.9f, 0.22f, 0.21f, 1};

// The tint is white for each look made here, so a node that needs a coloured or translucent plain
// sprite sets its colour afterwards, as the shadow does with its 0.6 alpha.
UISpriteLook Sprite(const char* id, Color fallback, bool sliced = false, bool keepAspect = false) {
    return UISpriteLook{id, Color::White(), fallback, sliced, keepAspect};
}

// Both anchor corners are one point, so the node keeps its size whatever the parent's size is, and
// position is the offset from that point to the pivot. With anchor and pivot {1, 1} and position
// {-20, -20}, the close button's top-right corner lies 20 units inside the body's corner.
Node& Child(Node& parent, const std::string& name, Vec2 size, Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f},
            Vec2 pivot = {0.5f, 0.5f}) {
    Node& node = parent.CreateChild(name);
    node.SetRect(anchor, anchor, pivot, position, size);
    return node;
}

Node& Stretched(Node& parent, const std::string& name) {
    Node& node = parent.CreateChild(name);
    node.Stretch();
    return node;
}

// The text takes no raycasts, so a tap on a label reaches the button under it. Wrapping is off; a
// caller whose text may need more lines turns it on, as the discount badge does.
engine::Text& AddText(Node& node, float size, Color color, bool bold, std::string content = {},
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto& t = node.AddComponent<engine::Text>(std::move(content));
    t.SetFont(bold ? BOLD : FONT);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(false);
    t.SetAlignment(align);
    t.SetRaycastTarget(false);
    return t;
}

// Three cards and two gaps take 3 * 290 + 2 * 25 = 920 units, just the width of the Packs node, so
// a change here must be matched there.
constexpr Vec2 CARD_SIZE{290, 400};

constexpr int CARDS_PER_ROW = 3;
constexpr Vec2 CARD_SPACING{25, 30};

// A card at the next place of the grid of packs (three to a row, from the top).
UIShopElement& BuildCard(Node& parent) {
    // A card marked for destruction is still a child for a while. Counting it would start a
    // rebuilt list below the places of the old cards.
    int index = 0;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (!parent.Child(i)->PendingDestroy()) ++index;
    const int column = index % CARDS_PER_ROW, line = index / CARDS_PER_ROW;
    const Vec2 place{(column - 1) * (CARD_SIZE.x + CARD_SPACING.x), -line * (CARD_SIZE.y + CARD_SPACING.y)};
    Node& root = Child(parent, "Pack", CARD_SIZE, place, {0.5f, 1}, {0.5f, 1});
    AddImage(root, Sprite("shop_pack_back", {0.98f, 0.9f, 0.72f, 1}, true), false);
    UIShopElement::Parts parts;
    // The pile of coins (the card picks it by the pack's size).
    Node& coins = Child(root, "Coins", {240, 176}, {0, 86});
    parts.pile = &AddImage(coins, Sprite("coins_pile_1", GOLD, false, true), false);
    Node& oldAmount = Child(root, "OldAmount", {260, 40}, {0, -28});
    parts.oldAmount = &AddText(oldAmount, 36, {0.55f, 0.45f, 0.4f, 1}, false);
    // A child of the old amount, so hiding or moving that node takes the strike along.
    Node& strike = Child(oldAmount, "Strike", {120, 4});
    AddImage(strike, Sprite("white", RED), false).SetColor(RED);
    Node& amount = Child(root, "Amount", {260, 56}, {0, -72});
    parts.newAmount = &AddText(amount, 50, BROWN, true);
    Node& buy = Child(root, "Buy", {240, 84}, {0, 14}, {0.5f, 0}, {0.5f, 0});
    AddImage(buy, Sprite("button_green", GREEN, true));
    Node& buyText = Child(buy, "Text", {220, 70}, {0, 4});
    UIServices::Localized(AddText(buyText, 40, Color::White(), true), "buy_label");
    parts.buyButton = &buy.AddComponent<SimpleButton>();
    Node& badge = Child(root, "Discount", {130, 130}, {10, 10}, {1, 1}, {1, 1});
    parts.discountIcon = &AddImage(badge, Sprite("discount_badge", RED, false, true), false);
    Node& discountText = Child(badge, "Text", {120, 100});
    parts.discountText = &AddText(discountText, 28, Color::White(), true);
    parts.discountText->SetWrap(true);
    parts.discountBadge = &badge;
    // The users'-choice ribbon over the top-left corner, clear of the discount badge.
    Node& choice = Child(root, "UsersChoice", {196, 52}, {-12, 0}, {0, 1}, {0, 0.5f});
    AddImage(choice, Sprite("users_choice_ribbon", {0.2f, 0.55f, 0.85f, 1}, true), false);
    Node& choiceText = Child(choice, "Text", {168, 46}, {0, 2});
    UIServices::Localized(AddText(choiceText, 24, Color::White(), true), "users_choice_label");
    parts.usersChoiceBadge = &choice;
    // Added once the children exist, because Setup takes pointers to them. The nodes own those
    // components, so the pointers hold as long as the card's tree does.
    auto& card = root.AddComponent<UIShopElement>();
    card.Setup(parts);
    return card;
}

void BuildShopPopup(Node& root) {
    root.Stretch();
    // Created before the body, so it lies beneath it, and it takes raycasts so that taps beside
    // the body stop here.
    Node& shadow = Stretched(root, "Shadow");
    AddImage(shadow, Sprite("white", {0, 0, 0, 0.6f}), true).SetColor({0, 0, 0, 0.6f});
    Node& body = Child(root, "Body", {1000, 1640});
    body.AddComponent<UIAnimation>();
    AddImage(body, Sprite("popup_background", CREAM, true), true);
    Node& header = Child(body, "Header", {700, 130}, {0, -10}, {0.5f, 1}, {0.5f, 0.5f});
    AddImage(header, Sprite("header_ribbon", {0.95f, 0.55f, 0.1f, 1}, true), false);
    Node& title = Child(header, "Title", {620, 100}, {0, 8});
    UIServices::Localized(AddText(title, 56, Color::White(), true), "shop_label");

    UIShopPopup::Parts parts;
    Node& close = Child(body, "Close", {110, 110}, {-20, -20}, {1, 1}, {1, 1});
    AddImage(close, Sprite("button_round_red", RED, false, true));
    Node& closeIcon = Child(close, "Icon", {60, 60});
    AddImage(closeIcon, Sprite("icon_close", Color::White(), false, true), false);
    parts.closeButton = &close.AddComponent<SimpleButton>();

    // The balance.
    Node& balance = Child(body, "Balance", {340, 96}, {40, -150}, {0, 1}, {0, 1});
    AddImage(balance, Sprite("balance_back", {0.36f, 0.25f, 0.22f, 0.85f}, true), false);
    Node& coin = Child(balance, "Coin", {84, 84}, {-110, 0});
    parts.coinImage = &AddImage(coin, Sprite("icon_soft", GOLD, false, true), false);
    Node& amount = Child(balance, "Amount", {220, 80}, {40, 0});
    parts.balance = &AddText(amount, 48, Color::White(), true, "0", engine::TextAnchor::MiddleLeft);

    // The daily bonus button.
    Node& daily = Child(body, "DailyBonus", {380, 110}, {-40, -144}, {1, 1}, {1, 1});
    AddImage(daily, Sprite("button_blue", {0.2f, 0.55f, 0.85f, 1}, true));
    Node& dailyText = Child(daily, "Text", {340, 90}, {0, 4});
    UIServices::Localized(AddText(dailyText, 34, Color::White(), true), "daily_bonus_label");
    parts.showDailyRewardsButton = &daily.AddComponent<UIAnimatedButton>();

    // The promotion banner.
    Node& promo = Child(body, "Promo", {920, 150}, {0, -270}, {0.5f, 1}, {0.5f, 1});
    AddImage(promo, Sprite("promo_banner", {0.85f, 0.2f, 0.45f, 1}, true), false);
    Node& promoText = Child(promo, "Text", {860, 120});
    auto& promoLabel = AddText(promoText, 46, Color::White(), true);
    parts.promoBanner = &promo.AddComponent<UIPromoDiscount>();
    parts.promoBanner->Setup(&promoLabel);

    // The packs, three to a row.
    Node& packs = Child(body, "Packs", {920, 1160}, {0, -450}, {0.5f, 1}, {0.5f, 1});
    parts.packsContainer = &packs;
    // Handed over as a function, since the number of packs is not known here. Each call finds its
    // own place from the cards already in the container.
    parts.packTemplate = BuildCard;
    // The lambda shares ownership of the store, which therefore outlives this builder and lasts as
    // long as a copy of the function does.
    auto store = std::make_shared<LocalTestStore>();
    parts.buy = [store](const ShopPackInfo& pack) { store->Buy(pack); };

    // The daily-bonus calendar over the packs, behind it a dimming full-panel button.
    Node& shade = Stretched(body, "CalendarShade");
    // Starts fully transparent, yet its image takes the taps its button needs. Created after the
    // packs, it covers them while it is active.
    parts.closeDailyRewardsShade = &AddImage(shade, Sprite("white", {0, 0, 0, 0}), true);
    parts.closeDailyRewardsShade->SetColor({0, 0, 0, 0});
    parts.closeDailyRewardsButton = &shade.AddComponent<SimpleButton>();
    parts.closeDailyRewardsButton->EnableAnimations(false);
    Node& maskNode = Child(body, "CalendarMask", {960, 330}, {0, -270}, {0.5f, 1}, {0.5f, 1});
    parts.mask = &AddImage(maskNode, Sprite("daily_calendar_back", {0.99f, 0.93f, 0.78f, 1}, true), true);
    // With a vertical fill, the fill amount decides how much of the panel's height is drawn; the
    // builder leaves that amount alone.
    parts.mask->SetType(engine::ImageType::Filled);
    parts.mask->SetFillMethod(engine::FillMethod::Vertical);
    parts.mask->SetFillOrigin(1);
    Node& calendarTitle = Child(maskNode, "Title", {900, 60}, {0, -40}, {0.5f, 1}, {0.5f, 0.5f});
    UIServices::Localized(AddText(calendarTitle, 40, BROWN, true), "daily_bonus_label");
    Node& days = Child(maskNode, "Days", {940, 190}, {0, 30}, {0.5f, 0}, {0.5f, 0});
    auto& row = days.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 8;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    parts.dailyRewardContainer = &days;
    parts.dailyRewardItem = [](Node& parent) -> IDailyRewardItem* {
        // The template is looked up when a day is made, not when the shop is built, so it must be
        // registered by then. The result is null without a UI manager, without a node from the
        // path, or when the node has no IDailyRewardItem.
        UIManager* ui = Entry::UI();
        Node* node = ui ? ui->Templates().Instantiate(IDailyRewardItem::TEMPLATE_PATH, parent) : nullptr;
        return node ? node->GetComponent<IDailyRewardItem>() : nullptr;
    };
    parts.coin = [](Node& layer) -> Node& {
        Node& flying = Child(layer, "FlyingCoin", {90, 90});
        AddImage(flying, Sprite("icon_soft", GOLD, false, true), false);
        return flying;
    };
    // The coin was created before the amount; moving it to the end draws it over the text.
    coin.SetAsLastSibling();
    root.AddComponent<UIShopPopup>().Setup(std::move(parts));
}

}  // namespace

void Register(engine::TemplateRegistry& registry) {
    // The paths are node names under the root, with the empty one for the root itself, so renaming
    // a node in the builder means renaming it here too.
    registry.Register(SHOP_POPUP, BuildShopPopup)
        .Requires<UIShopPopup>("", "UIShopPopup")
        .Requires<SimpleButton>("Body/Close", "SimpleButton")
        .Requires<UIAnimatedButton>("Body/DailyBonus", "UIAnimatedButton");
}

}  // namespace ShopTemplates
