/*
 * Looks up each owned item by id and updates the content's record in place, leaving unlisted items
 * as they were.
 */
#include "data/ProfileVanityParser.h"

#include "data/Content.h"

bool ProfileVanityParser::Parse(const ServerProfile& data, std::string&) {
    if (!data.p_vanity_items) return true;
    for (const ServerProfileVanity& owned : *data.p_vanity_items) {
        const auto item = Data.GetVanity(owned.id);
        if (!item) continue;
        item->IsAvailable = true;
        item->CurrentGradeLevel = owned.current_grade_index;
        // With max_open_grade 2, grade index 2 is owned and 3 is not.
        if (item->Grades)
            for (const auto& grade : *item->Grades)
                grade->IsOwned = grade->GradeIndex <= owned.max_open_grade;
    }
    return true;
}
