/*
 * Sells coin packs without a payment provider. Buy turns away everyone but a test user with a
 * popup and otherwise opens a question; Grant runs from that question's confirm, asks the server,
 * and moves the quest goals only after a yes. The object holds no state: the pack's id and coin
 * counts travel by copy through the two callbacks.
 */
#include "collection/LocalTestStore.h"

#include <string>
#include <vector>

#include "core/Entry.h"
#include "core/IQuestManager.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "data/Content.h"
#include "data/ProfileData.h"
#include "data/ShopPackInfo.h"
#include "server/ServerManager.h"
#include "ui/UIServices.h"

namespace {

void Inform(const char* messageKey) {
    InformPopupData data;
    data.panelType = InformPanel::Warning;
    data.titleKey = "shop_label";
    data.messageKey = messageKey;
    if (IUIPopupManager* popups = Entry::Popups()) popups->ShowPopup(UIpopupType::INFORM, data, 2);
}

}  // namespace

void LocalTestStore::Buy(const ShopPackInfo& pack) {
    const ::Content* content = Entry::Content();
    const bool testUser = content && content->Profile && content->Profile->IsTestUser;
    ServerManager* server = Entry::Server();
    if (!testUser || !server) {
        Entry::Log(LogErrorType::Info,
                   "Shop pack " + std::to_string(pack.Id) + ": no payment provider on this platform");
        Inform(NOT_AVAILABLE_KEY);
        return;
    }
    // What the pack pays, kept now: the content may be parsed again before the answer.
    std::vector<int> coins;
    // Items of other kinds are left out. Coin items of 500 and 100 make the popup say 600, while
    // the list keeps both counts for the goals.
    if (pack.Items)
        for (const ServerShopItem& item : *pack.Items)
            if (item.type == ServerShopItemType::Coins) coins.push_back(item.count);
    int total = 0;
    for (int count : coins) total += count;
    // A purchase is asked for first: one tap on a card must not spend anything.
    InformPopupData question;
    question.panelType = InformPanel::Choice;
    question.titleKey = CONFIRM_TITLE_KEY;
    question.messageText =
        UIServices::Format(UIServices::Localize(CONFIRM_MESSAGE_KEY), {std::to_string(total)});
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) return;
    const int id = pack.Id;
    // The confirm can come long after Buy has returned, so the callback takes copies and not the
    // reference to the pack.
    popups->ShowPopup(UIpopupType::INFORM, question, 2, [id, coins](UIBasePopup*) { Grant(id, coins); });
}

void LocalTestStore::Grant(int id, const std::vector<int>& coins) {
    // Looked up again, since time has passed between the check in Buy and the confirm.
    ServerManager* server = Entry::Server();
    if (!server) return;
    server->GrantShopPack(id, [id, coins](bool granted) {
        if (!granted) {
            Entry::Log(LogErrorType::Warning,
                       "Shop pack " + std::to_string(id) + ": the server refused the grant");
            Inform(REFUSED_KEY);
            return;
        }
        Entry::Log(LogErrorType::Info, "Shop pack " + std::to_string(id) + " granted to a test user");
        // Counted inside the answer, so that a refused grant moves no goal.
        if (IQuestManager* quests = Entry::Quests())
            for (int count : coins) quests->IncrementGoal(QuestGoalType::CollectCoins, count);
    });
}
