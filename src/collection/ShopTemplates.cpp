/*
 * Builds the shop popup as a tree of nodes and registers that builder under the popup's path.
 * BuildShopPopup makes the frame, balance, daily button, banner, pack area and calendar in drawing
 * order, collecting pointers in a Parts structure that goes to UIShopPopup at the very end. What
 * the popup needs repeatedly later (pack cards, calendar days, flying coins, the purchase itself)
 * is handed over as functions, so the popup needs no knowledge of how these are built.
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
#include "ui/UIBuild.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace ShopTemplates {
namespace {

using namespace UIBuild;

// Three cards and two gaps take 3 * 290 + 2 * 25 = 920, the exact width of the "Packs" node;
// change the size, the spacing or the row length only together with it.
constexpr Vec2 CARD_SIZE{290, 400};

constexpr int CARDS_PER_ROW = 3;
constexpr Vec2 CARD_SPACING{25, 30};

// A card at the next place of the grid of packs (three to a row, from the top).
UIShopElement& BuildCard(Node& parent) {
    // Cards waiting for destruction are still children. Counting them would push the first card of
    // a refilled grid below the old ones.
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
    // A child of the old amount, so it comes and goes with that text and needs no entry in the
    // parts.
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
    AddImage(choice, Sprite("users_choice_ribbon", RIBBON_BLUE, true), false);
    Node& choiceText = Child(choice, "Text", {168, 46}, {0, 2});
    UIServices::Localized(AddText(choiceText, 24, Color::White(), true), "users_choice_label");
    parts.usersChoiceBadge = &choice;
    auto& card = root.AddComponent<UIShopElement>();
    card.Setup(parts);
    return card;
}

void BuildShopPopup(Node& root) {
    Node& body = PopupFrame(root, {1000, 1640});
    UIServices::Localized(RibbonHeader(body, RIBBON_ORANGE), "shop_label");

    UIShopPopup::Parts parts;
    parts.closeButton = &RoundCloseButton(body);

    // The balance.
    Node& balance = BalancePlate(body, {340, 96});
    Node& coin = Child(balance, "Coin", {84, 84}, {-110, 0});
    parts.coinImage = &AddImage(coin, Sprite("icon_soft", GOLD, false, true), false);
    Node& amount = Child(balance, "Amount", {220, 80}, {40, 0});
    parts.balance = &AddText(amount, 48, Color::White(), true, "0", engine::TextAnchor::MiddleLeft);

    // The daily bonus button.
    Node& daily = Child(body, "DailyBonus", {380, 110}, {-40, -144}, {1, 1}, {1, 1});
    AddImage(daily, Sprite("button_blue", BLUE, true));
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
    parts.packTemplate = BuildCard;
    // The callback shares ownership of the store, which therefore lives as long as the popup keeps
    // the function.
    auto store = std::make_shared<LocalTestStore>();
    parts.buy = [store](const ShopPackInfo& pack) { store->Buy(pack); };

    // The daily-bonus calendar over the packs, behind it a dimming full-panel button.
    Node& shade = Stretched(body, "CalendarShade");
    parts.closeDailyRewardsShade = &AddImage(shade, Sprite("white", Color::Clear()), true);
    parts.closeDailyRewardsShade->SetColor(Color::Clear());
    parts.closeDailyRewardsButton = &shade.AddComponent<SimpleButton>();
    parts.closeDailyRewardsButton->EnableAnimations(false);
    Node& maskNode = Child(body, "CalendarMask", {960, 330}, {0, -270}, {0.5f, 1}, {0.5f, 1});
    parts.mask = &AddImage(maskNode, Sprite("daily_calendar_back", {0.99f, 0.93f, 0.78f, 1}, true), true);
    // A filled image can be drawn in part, here along its height, which lets the calendar's back
    // unroll instead of appearing at once.
    parts.mask->SetType(engine::ImageType::Filled);
    parts.mask->SetFillMethod(engine::FillMethod::Vertical);
    parts.mask->SetFillOrigin(1);
    Node& calendarTitle = Child(maskNode, "Title", {900, 60}, {0, -40}, {0.5f, 1}, {0.5f, 0.5f});
    UIServices::Localized(AddText(calendarTitle, 40, BROWN, true), "daily_bonus_label");
    Node& days = Child(maskNode, "Days", {940, 190}, {0, 30}, {0.5f, 0}, {0.5f, 0});
    // The group places the days side by side, so the template of a day needs no position of its
    // own.
    auto& row = days.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 8;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    parts.dailyRewardContainer = &days;
    // Gives null when there is no window manager, when the template cannot be instantiated or when
    // its root lacks the component; the caller has to check.
    parts.dailyRewardItem = [](Node& parent) -> IDailyRewardItem* {
        UIManager* ui = Entry::UI();
        Node* node = ui ? ui->Templates().Instantiate(IDailyRewardItem::TEMPLATE_PATH, parent) : nullptr;
        return node ? node->GetComponent<IDailyRewardItem>() : nullptr;
    };
    // Makes a new coin in the given layer at each call, with the same picture as the balance icon,
    // so the flying coins match the one they stand for.
    parts.coin = [](Node& layer) -> Node& {
        Node& flying = Child(layer, "FlyingCoin", {90, 90});
        AddImage(flying, Sprite("icon_soft", GOLD, false, true), false);
        return flying;
    };
    // The amount was added after the coin and would be drawn over it; moving the coin to the end
    // puts it in front.
    coin.SetAsLastSibling();
    // Comes last because the parts are moved away here: a pointer filled in afterwards would not
    // reach the popup.
    root.AddComponent<UIShopPopup>().Setup(std::move(parts));
}

}  // namespace

void Register(engine::TemplateRegistry& registry) {
    // The required paths follow the node names given while building. Renaming "DailyBonus" above,
    // or changing the names made by the frame and close button helpers, means changing them here
    // too.
    registry.Register(SHOP_POPUP, BuildShopPopup)
        .Requires<UIShopPopup>("", "UIShopPopup")
        .Requires<SimpleButton>("Body/Close", "SimpleButton")
        .Requires<UIAnimatedButton>("Body/DailyBonus", "UIAnimatedButton");
}

}  // namespace ShopTemplates
