/*
 * Turns the server's map of level ids to rounds of picture ids into new level records. Each
 * picture is looked up in the content, so the content has to be filled before this runs. The new
 * list enters the profile first and is filled afterwards, and each level goes to the bundle
 * manager once its rounds are complete.
 */
#include "data/ProfileLevelsParser.h"

#include <cctype>

#include "core/Entry.h"
#include "core/IAssetBundleManager.h"
#include "data/Content.h"

namespace {
// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

bool ProfileLevelsParser::Parse(const ServerProfile& data, std::string&) {
    // An absent or empty map leaves the levels of an earlier profile in place.
    if (!data.p_levels || data.p_levels->empty()) return true;
    auto levels = MakeDataList<std::shared_ptr<LevelData>>();
    Data.Profile->Levels = levels;
    for (const auto& [id, server] : *data.p_levels) {
        auto level = std::make_shared<LevelData>();
        level->Id = id;
        level->IsRare = false;
        level->Rounds = MakeDataList<std::shared_ptr<RoundData>>();
        if (server.rounds) {
            for (std::size_t r = 0; r < server.rounds->size(); ++r) {
                const auto& pictureIds = (*server.rounds)[r];
                auto round = std::make_shared<RoundData>();
                round->BotsAmount = 1;
                round->Order = static_cast<std::int32_t>(r) + 1;
                round->Pictures = MakeDataList<PictureData>();
                round->Pictures->reserve(pictureIds.size());
                for (const std::string& pictureId : pictureIds) {
                    auto picture = Data.GetPicture(pictureId);
                    if (!picture) {
                        // The round is played without it; the other pictures keep consecutive orders.
                        Entry::Log(LogErrorType::NotCriticalError,
                                   "Level " + std::to_string(id) + ": picture " + pictureId +
                                       " doesn't exist in the content, skipped");
                        continue;
                    }
                    // The edits and the move below need the lookup to return a copy, not the
                    // content's own record.
                    picture->ID = 0;
                    picture->ResourceID = ToLower(std::move(picture->ResourceID));
                    picture->Order = static_cast<std::int32_t>(round->Pictures->size()) + 1;
                    round->Pictures->push_back(std::move(*picture));
                }
                // A round whose pictures were all skipped is still added, empty, so later rounds
                // keep their positions.
                level->Rounds->push_back(std::move(round));
            }
        }
        levels->push_back(level);
        if (auto* bundles = Entry::Bundles()) bundles->PreloadLevel(level, nullptr, nullptr);
    }
    return true;
}
