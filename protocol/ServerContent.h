/*
 * Gathers the server's game data in one record: a balance section and seven lists. Every section
 * is optional, so an unset list is a different state from an empty one, and code has to test a
 * section before using it.
 */
#pragma once
// The game content.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/ServerBalance.h"
#include "protocol/ServerLeague.h"
#include "protocol/ServerPicture.h"
#include "protocol/ServerPromo.h"
#include "protocol/ServerQuest.h"
#include "protocol/ServerQuestGoal.h"
#include "protocol/ServerShopPack.h"
#include "protocol/ServerVanityItem.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

// Holds its sections by value, so copying the record copies every list in it; pass it by reference
// or move it.
struct ServerContent {
    std::optional<ServerBalance> balance;                       // game-balance numbers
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
