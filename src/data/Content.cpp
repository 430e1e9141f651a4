/*
 * Passes server records through two ordered parser lists that write into the public fields, then
 * answers lookups on those fields. InitializeParsers has to come first, because both parse methods
 * refuse to run while the parser list is empty. RunParsers drives either list and turns a
 * rejection or a standard exception into one logged failure; a full pass ends in the change event.
 * Lookups by id scan their list through FindFirst, while pictures go through a hash index that is
 * rebuilt on demand.
 */
#include "data/Content.h"

#include <exception>

#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "data/ContentBalanceParser.h"
#include "data/ContentLeagueParser.h"
#include "data/ContentNicknameParser.h"
#include "data/ContentPictureParser.h"
#include "data/ContentPromoDataParser.h"
#include "data/ContentQuestParser.h"
#include "data/ContentShopPackParser.h"
#include "data/ContentVanityParser.h"
#include "data/DynamicData.h"
#include "data/MainProfileParser.h"
#include "data/ProfileLeagueParser.h"
#include "data/ProfileLevelsParser.h"
#include "data/ProfileQuestParser.h"
#include "data/ProfileRewardParser.h"
#include "data/ProfileTutorialParser.h"
#include "data/ProfileVanityParser.h"
#include "engine/settings/KeyValueSettings.h"

// Constructor and destructor are defined here because the header only forward-declares the parser
// types, and the unique_ptr vectors need them complete to destroy their elements.
Content::Content() = default;
Content::~Content() = default;

// The guard keeps a second call from appending another set, which would run each parser twice per
// record. Both lists are filled in the same call, so HasParsers can look at the content list alone
// and still answer for the profile list.
void Content::InitializeParsers(Content& content) {
    if (content.HasParsers()) return;
    auto& c = content._contentDataParser;
    c.push_back(std::make_unique<ContentNicknameParser>(content));
    c.push_back(std::make_unique<ContentBalanceParser>(content));
    c.push_back(std::make_unique<ContentPictureParser>(content));
    c.push_back(std::make_unique<ContentVanityParser>(content));
    c.push_back(std::make_unique<ContentShopPackParser>(content));
    c.push_back(std::make_unique<ContentQuestParser>(content));
    c.push_back(std::make_unique<ContentPromoDataParser>(content));
    c.push_back(std::make_unique<ContentLeagueParser>(content));
    auto& p = content._profileParsers;
    p.push_back(std::make_unique<MainProfileParser>(content));
    p.push_back(std::make_unique<ProfileVanityParser>(content));
    p.push_back(std::make_unique<ProfileLevelsParser>(content));
    p.push_back(std::make_unique<ProfileQuestParser>(content));
    p.push_back(std::make_unique<ProfileLeagueParser>(content));
    p.push_back(std::make_unique<ProfileRewardParser>(content));
    p.push_back(std::make_unique<ProfileTutorialParser>(content));
}

namespace {
// Runs the parsers in order; false at the first that rejects the record (or throws).
template <class Parsers, class Record>
bool RunParsers(const Parsers& parsers, const Record& record, std::string_view what) {
    for (const auto& parser : parsers) {
        // A fresh string for each parser, so the logged reason can only come from the one that
        // failed.
        std::string error;
        bool ok = false;
        try {
            ok = parser->Parse(record, error);
        } catch (const std::exception& e) {
            // Only exceptions derived from std::exception become a rejection; anything else thrown
            // leaves this function and the calling parse method.
            error = e.what();
        }
        if (!ok) {
            // For example, a second promotion without positions logs "Content rejected:
            // promo[1].promo_positions is missing".
            Entry::Log(LogErrorType::CriticalError, std::string(what) + " rejected: " + error);
            return false;
        }
    }
    return true;
}

// Without a DynamicData service the event is skipped, and the parse still counts as successful.
void RaiseDataChanged() {
    if (auto* data = Entry::DynamicData()) data->InvokeDataChanged();
}
}  // namespace

bool Content::ParseServerContentData(const ServerContent* content) {
    if (!content) {
        Entry::Log(LogErrorType::CriticalError, "Content wasn't loaded");
        return false;
    }
    if (!HasParsers()) {
        Entry::Log(LogErrorType::CriticalError, "Content parsers weren't initialized");
        return false;
    }
    if (!RunParsers(_contentDataParser, *content, "Content")) return false;
    RaiseDataChanged();
    return true;
}

bool Content::ParseServerProfileData(const ServerProfile* profile) {
    if (!profile) return false;
    if (!HasParsers()) {
        Entry::Log(LogErrorType::CriticalError, "Profile parsers weren't initialized");
        return false;
    }
    if (!RunParsers(_profileParsers, *profile, "Profile")) return false;
    RaiseDataChanged();
    return true;
}

void Content::ParsePlayerSettings() {
    auto* prefs = Entry::Prefs();
    if (!prefs) {
        Entry::Log(LogErrorType::Warning, "Device settings are not available; player settings not applied");
        return;
    }
    // One stored key is not enough: if either is missing, both sound switches and the
    // notifications switch are set on.
    if (!prefs->HasKey(PlayerSettings::MUSIC_KEY) || !prefs->HasKey(PlayerSettings::SOUNDS_KEY)) {
        Settings.SetIsSoundsEnabled(true);
        Settings.SetIsMusicEnabled(true);
        Settings.SetIsNotificationsEnabled(true);
    }
    if (auto* sound = Entry::Sound()) {
        sound->MuteMusic(Settings.IsMusicEnabled());
        sound->MuteSounds(Settings.IsSoundsEnabled());
    }
}

// Rebuilds the index when Pictures points at another list or its size has changed. The keys are
// views into the ResourceID strings of the indexed list, and _indexedPictures shares ownership of
// that list, so they stay valid after Pictures is replaced. Editing a ResourceID in place would
// not trigger a rebuild. The returned pointer refers to an element of the list, so it must not be
// kept across a parse.
const PictureData* Content::FindPicture(std::string_view resourceId) const {
    if (!Pictures) return nullptr;
    if (_indexedPictures != Pictures || _indexedCount != Pictures->size()) {
        _pictureIndex.clear();
        _pictureIndex.reserve(Pictures->size());
        // try_emplace leaves an existing key alone, so the ids "a", "b", "a" give a=0 and b=1, and
        // the later "a" is never found.
        for (std::size_t i = 0; i < Pictures->size(); ++i)
            _pictureIndex.try_emplace((*Pictures)[i].ResourceID, i);
        _indexedPictures = Pictures;
        _indexedCount = Pictures->size();
    }
    const auto it = _pictureIndex.find(resourceId);
    return it == _pictureIndex.end() ? nullptr : &(*Pictures)[it->second];
}

std::optional<PictureData> Content::GetPicture(std::string_view resourceId) const {
    const PictureData* picture = FindPicture(resourceId);
    if (!picture) return std::nullopt;
    return *picture;
}

namespace {
// Linear scan that skips null entries. The return type is the list's own element type, a shared
// pointer, so the caller gets the same object the list holds, and both an absent list and a failed
// search come back as null.
template <class List, class Pred>
auto FindFirst(const List& list, Pred pred) -> typename List::element_type::value_type {
    if (!list) return nullptr;
    for (const auto& item : *list)
        if (item && pred(*item)) return item;
    return nullptr;
}
}  // namespace

// Levels belong to the profile rather than to the content lists, so Profile itself must not be
// null here; a null Levels list simply yields null.
std::shared_ptr<LevelData> Content::GetLevel(std::int32_t id) const {
    return FindFirst(Profile->Levels, [id](const LevelData& l) { return l.Id == id; });
}
std::shared_ptr<LeagueData> Content::GetLeague(std::int32_t id) const {
    return FindFirst(League, [id](const LeagueData& l) { return l.Id == id; });
}
std::shared_ptr<LeagueData> Content::GetLeagueByOrder(std::int32_t order) const {
    return FindFirst(League, [order](const LeagueData& l) { return l.Order == order; });
}
std::shared_ptr<QuestGoalData> Content::GetQuestGoal(std::int32_t id) const {
    return FindFirst(QuestGoals, [id](const QuestGoalData& g) { return g.Id == id; });
}
std::shared_ptr<VanityData> Content::GetVanity(std::int32_t id) const {
    return FindFirst(Vanity, [id](const VanityData& v) { return v.Id == id; });
}
std::shared_ptr<PromoInfo> Content::GetPromo(std::string_view id) const {
    return FindFirst(Promos, [id](const PromoInfo& p) { return p.Id == id; });
}
std::shared_ptr<ShopPackInfo> Content::GetShopPack(std::int32_t id) const {
    return FindFirst(ShopPacks, [id](const ShopPackInfo& p) { return p.Id == id; });
}
