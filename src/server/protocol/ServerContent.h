/*
 * Groups the sections of game content into one record and declares the functions that read it from
 * JSON and write it back. Each section is optional on its own, so a record can carry some and lack
 * others, and a section must be checked before its value is used.
 */
#pragma once
// The game content.

#include <cstdint>
#include <optional>
#include <vector>

#include "server/protocol/ServerBalance.h"
#include "server/protocol/ServerLeague.h"
#include "server/protocol/ServerPicture.h"
#include "server/protocol/ServerPromo.h"
#include "server/protocol/ServerQuest.h"
#include "server/protocol/ServerQuestGoal.h"
#include "server/protocol/ServerShopPack.h"
#include "server/protocol/ServerVanityItem.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerContent {
    std::optional<ServerBalance> balance;                       // game-balance numbers
    // An empty list differs from no list: the first holds zero items, the second means the record
    // has no such section.
    std::optional<std::vector<ServerVanityItem>> vanity_items;  // vanity (collection) items
    std::optional<std::vector<ServerQuest>> quests;             // daily quest schedule
    std::optional<std::vector<ServerQuestGoal>> quest_goals;    // quest goals
    std::optional<std::vector<ServerPicture>> pictures;         // all pictures
    std::optional<std::vector<ServerShopPack>> shop_packs;      // shop packs
    std::optional<std::vector<ServerPromo>> promo;              // promotions
    std::optional<std::vector<ServerLeague>> league;            // leagues
};

void ReadJson(engine::JsonReader& reader, ServerContent& record);
void WriteJson(engine::JsonWriter& writer, const ServerContent& record);
