#pragma once
// The content root: one in-memory model of everything the game server sends (content and the
// player's profile) plus the device-local switches. Owned by the root Entry; every screen reads it
// through Entry::Content() and looks records up again on each refresh (a parse replaces whole
// lists).
//
// Filling it: InitializeParsers(content) once, then ParseServerContentData for each content record
// and ParseServerProfileData for each profile. Each parser writes its area in a fixed order; a
// record that lacks a list a parser requires is rejected there with a logged error: the parsers
// after it do not run, no change event is raised, what the earlier ones wrote stays. A complete
// parse raises DynamicData's change event once. The content must be parsed before the first
// profile that names vanity items, levels, quests or a promotion.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/BalanceData.h"
#include "data/DataList.h"
#include "data/LeagueData.h"
#include "data/PictureData.h"
#include "data/PlayerSettings.h"
#include "data/ProfileData.h"
#include "data/PromoInfo.h"
#include "data/QuestData.h"
#include "data/QuestGoalData.h"
#include "data/ShopPackInfo.h"
#include "data/VanityData.h"

struct ServerContent;
struct ServerProfile;
class ContentDataParser;
class ProfileDataParser;

class Content {
  public:
    PlayerSettings Settings;
    std::shared_ptr<ProfileData> Profile = std::make_shared<ProfileData>();
    std::shared_ptr<BalanceData> Balance = std::make_shared<BalanceData>();
    RecordList<QuestData> Quests = MakeDataList<std::shared_ptr<QuestData>>();
    RecordList<QuestGoalData> QuestGoals = MakeDataList<std::shared_ptr<QuestGoalData>>();
    DataList<PictureData> Pictures = MakeDataList<PictureData>();
    RecordList<VanityData> Vanity = MakeDataList<std::shared_ptr<VanityData>>();
    RecordList<ShopPackInfo> ShopPacks =
        MakeDataList<std::shared_ptr<ShopPackInfo>>();  // highest discount first
    RecordList<LeagueData> League = MakeDataList<std::shared_ptr<LeagueData>>();
    RecordList<PromoInfo> Promos = MakeDataList<std::shared_ptr<PromoInfo>>();
    DataList<std::string> Nicknames;  // absent until the nickname list is loaded

    Content();
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Builds the parser lists of `content`, in their fixed order, bound to it. Does nothing when
    // they exist already.
    static void InitializeParsers(Content& content);
    bool HasParsers() const { return !_contentDataParser.empty(); }

    // Runs every content parser on `content`, then raises the change event. Returns false (with a
    // logged error, and no event) when `content` is absent ("Content wasn't loaded"), the parsers
    // were not built, or a parser rejected the record.
    bool ParseServerContentData(const ServerContent* content);
    // Runs every profile parser on `profile`, then raises the change event. An absent profile does
    // nothing (no event) and returns false; so does a rejected one (logged).
    bool ParseServerProfileData(const ServerProfile* profile);

    // Applies the device-local switches once the sound service is up: when "music_state" or
    // "sounds_state" is missing all three switches are set on; then the sound service is told the
    // music switch and then the sounds switch.
    void ParsePlayerSettings();

    // Lookups, first match in list order. A picture is returned as a copy.
    std::optional<PictureData> GetPicture(std::string_view resourceId) const;
    std::shared_ptr<LevelData> GetLevel(std::int32_t id) const;
    std::shared_ptr<LeagueData> GetLeague(std::int32_t id) const;
    std::shared_ptr<LeagueData> GetLeagueByOrder(std::int32_t order) const;
    std::shared_ptr<QuestGoalData> GetQuestGoal(std::int32_t id) const;
    std::shared_ptr<VanityData> GetVanity(std::int32_t id) const;
    std::shared_ptr<PromoInfo> GetPromo(std::string_view id) const;
    std::shared_ptr<ShopPackInfo> GetShopPack(std::int32_t id) const;

  private:
    const PictureData* FindPicture(std::string_view resourceId) const;

    std::vector<std::unique_ptr<ContentDataParser>> _contentDataParser;
    std::vector<std::unique_ptr<ProfileDataParser>> _profileParsers;

    // Index of the pictures by resource id (first occurrence), rebuilt when Pictures is replaced.
    mutable DataList<PictureData> _indexedPictures;
    mutable std::size_t _indexedCount = 0;
    mutable std::unordered_map<std::string_view, std::size_t> _pictureIndex;
};
