/*
 * Converts the three nested levels of items, grades and upgrade costs into shared records.
 * Everything is built in a local list and assigned at the end, so a gap at any depth rejects the
 * record and leaves the old vanity list intact.
 */
#include "data/ContentVanityParser.h"

#include "data/Content.h"

bool ContentVanityParser::Parse(const ServerContent& data, std::string& error) {
    // Unlike the other sections, this one must be in each content record. By the time a record is
    // rejected here, the nickname, balance and picture parsers have already run.
    if (!data.vanity_items) {
        error = "vanity_items is missing";
        return false;
    }
    auto vanity = MakeDataList<std::shared_ptr<VanityData>>();
    for (std::size_t i = 0; i < data.vanity_items->size(); ++i) {
        const ServerVanityItem& item = (*data.vanity_items)[i];
        // Only absence is an error; an empty grades list gives an item without grades.
        if (!item.grades) {
            error = "vanity_items[" + std::to_string(i) + "].grades is missing";
            return false;
        }
        auto record = std::make_shared<VanityData>();
        record->Id = item.id;
        record->Title = item.title;
        record->LeagueToOpen = item.league_to_open_id;
        record->Grades = MakeDataList<std::shared_ptr<VanityGrade>>();
        for (std::size_t g = 0; g < item.grades->size(); ++g) {
            const VanityItemGrade& grade = (*item.grades)[g];
            if (!grade.upgrade_costs) {
                // The message gives the zero-based path to the gap, such as
                // "vanity_items[2].grades[0].upgrade_costs is missing".
                error = "vanity_items[" + std::to_string(i) + "].grades[" + std::to_string(g) +
                        "].upgrade_costs is missing";
                return false;
            }
            auto gradeRecord = std::make_shared<VanityGrade>();
            gradeRecord->GradeIndex = grade.grade_index;
            gradeRecord->Title = grade.title;
            gradeRecord->ResId = grade.res_id;
            gradeRecord->IconResId = grade.icon_res_id;
            gradeRecord->GradeCosts = MakeDataList<std::shared_ptr<VanityGradeCost>>();
            for (const GradeUpgradeCost& cost : *grade.upgrade_costs) {
                auto costRecord = std::make_shared<VanityGradeCost>();
                costRecord->CostType = cost.upgrade_cost_type;
                costRecord->Value = cost.upgrade_cost_value;
                costRecord->Parameters = cost.parameters;
                gradeRecord->GradeCosts->push_back(std::move(costRecord));
            }
            record->Grades->push_back(std::move(gradeRecord));
        }
        vanity->push_back(std::move(record));
    }
    Data.Vanity = std::move(vanity);
    return true;
}
