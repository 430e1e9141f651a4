/*
 * Builds a new picture list in server order, with one entry for each server picture, and swaps it
 * in at the end. Until that swap the previous list is still in place, which is what lets a damaged
 * entry be looked up there.
 */
#include "data/ContentPictureParser.h"

#include "core/Entry.h"
#include "data/Content.h"

bool ContentPictureParser::Parse(const ServerContent& data, std::string&) {
    if (!data.pictures || data.pictures->empty()) return true;
    auto pictures = MakeDataList<PictureData>();
    pictures->reserve(data.pictures->size());
    std::int32_t number = 0;
    for (const ServerPicture& server : *data.pictures) {
        // Counted before the damage check, so numbers follow the server position: if the second of
        // three pictures is damaged, the third still gets 3.
        ++number;
        if (!server.differences || server.differences->empty()) {
            Entry::Log(LogErrorType::NotCriticalError,
                       "Picture " + server.id + " was corrutpted. Data taken from old content!");
            const auto old = Data.GetPicture(server.id);
            // With no earlier record under this id, a default PictureData fills the slot.
            pictures->push_back(old ? *old : PictureData{});
            continue;
        }
        PictureData picture;
        picture.ID = number;
        picture.ResourceID = server.id;
        picture.Order = 0;
        picture.Difficulty = server.difficulty;
        auto differences = MakeDataList<DifferenceData>();
        differences->reserve(server.differences->size());
        for (std::size_t i = 0; i < server.differences->size(); ++i)
            differences->push_back({static_cast<std::int32_t>(i), (*server.differences)[i]});
        picture.Differences = std::move(differences);
        pictures->push_back(std::move(picture));
    }
    Data.Pictures = std::move(pictures);
    return true;
}
