#include "data/ContentPictureParser.h"

#include "core/Entry.h"
#include "data/Content.h"

bool ContentPictureParser::Parse(const ServerContent& data, std::string&) {
    if (!data.pictures || data.pictures->empty()) return true;
    auto pictures = MakeDataList<PictureData>();
    pictures->reserve(data.pictures->size());
    // The pictures' lists of differences are kept in one block the pictures share (each picture's
    // list points into it), so a content of thousands of pictures makes one shared owner instead of
    // one each. The block lives as long as any picture, or any copy in a level, that holds a list.
    auto lists = std::make_shared<std::vector<std::vector<DifferenceData>>>();
    lists->reserve(data.pictures->size());  // never grows past it: the lists' addresses stay
    std::int32_t number = 0;
    for (const ServerPicture& server : *data.pictures) {
        ++number;
        if (!server.differences || server.differences->empty()) {
            Entry::Log(LogErrorType::NotCriticalError,
                       "Picture " + server.id + " was corrutpted. Data taken from old content!");
            const auto old = Data.GetPicture(server.id);
            pictures->push_back(old ? *old : PictureData{});
            continue;
        }
        PictureData& picture = pictures->emplace_back();
        picture.ID = number;
        picture.ResourceID = server.id;
        picture.Order = 0;
        picture.Difficulty = server.difficulty;
        std::vector<DifferenceData>& differences = lists->emplace_back();
        differences.reserve(server.differences->size());
        for (std::size_t i = 0; i < server.differences->size(); ++i)
            differences.push_back({static_cast<std::int32_t>(i), (*server.differences)[i]});
        picture.Differences = DataList<DifferenceData>(lists, &differences);
    }
    Data.Pictures = std::move(pictures);
    return true;
}
