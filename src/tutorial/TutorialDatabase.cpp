/*
 * Parses the tutorial database and accepts it only if its tutorials pass a consistency check.
 * FromJson reads into plain values, wraps them in shared pointers once the reader reports no
 * error, then runs Check; either step failing returns nothing with the error filled.
 */
#include "tutorial/TutorialDatabase.h"

#include <set>

#include "tutorial/TutorialNames.h"

namespace {

// Returns the first problem found, prefixed with its place, or an empty string. Pointers are used
// without a null test because FromJson and ReadJson fill the lists with newly made objects.
// Elements and Triggers are not examined.
std::string Check(const TutorialDatabase& db) {
    std::set<TutorialType> seen;
    for (std::size_t t = 0; t < db.Tutorials.size(); ++t) {
        const Tutorial& tutorial = *db.Tutorials[t];
        const std::string where = "Tutorials[" + std::to_string(t) + "]";
        if (!IsNamed(tutorial.Type) || tutorial.Type == TutorialType::None)
            return where + ": unknown tutorial type " + ToString(tutorial.Type);
        if (!IsNamed(tutorial.NextTutorial))
            return where + ": unknown next tutorial " + ToString(tutorial.NextTutorial);
        if (!seen.insert(tutorial.Type).second)
            return where + ": tutorial " + ToString(tutorial.Type) + " twice";
        // One flag per stage. In-range orders without repeats must cover every position: 0, 2, 1
        // passes, while 0, 1, 1 fails at the third stage with the range given as 0..2.
        std::vector<bool> orders(tutorial.Stages.size(), false);
        for (std::size_t s = 0; s < tutorial.Stages.size(); ++s) {
            const TutorialStage& stage = *tutorial.Stages[s];
            const std::string at = where + ".Stages[" + std::to_string(s) + "]";
            if (!IsNamed(stage.Id) || stage.Id == TutorialStageType::None)
                return at + ": unknown stage id " + ToString(stage.Id);
            // Checked as a number, since the value read may match no known completion kind.
            const int kind = static_cast<int>(stage.CompleteType);
            if (kind < 0 || kind > 2) return at + ": unknown complete type " + std::to_string(kind);
            if (stage.Order < 0 || stage.Order >= static_cast<int>(orders.size()) ||
                orders[static_cast<std::size_t>(stage.Order)])
                return at + ": stage orders must be 0.." + std::to_string(orders.size() - 1) + ", each once";
            orders[static_cast<std::size_t>(stage.Order)] = true;
            if (stage.StartStageOffset < 0) return at + ": negative StartStageOffset";
        }
        if (tutorial.NextTutorialDelay < 0) return where + ": negative NextTutorialDelay";
    }
    return {};
}

}  // namespace

std::optional<TutorialDatabase> TutorialDatabase::FromJson(std::string_view text, std::string& error) {
    engine::JsonReader reader(text);
    std::vector<Tutorial> tutorials;
    TutorialDatabase db;
    if (reader.ExpectObject()) {
        engine::json::Field(reader, "Tutorials", tutorials);
        engine::json::Field(reader, "Elements", db.Elements);
        engine::json::Field(reader, "Triggers", db.Triggers);
    }
    if (!reader.Ok()) {
        error = reader.Error();
        return std::nullopt;
    }
    for (auto& tutorial : tutorials) db.Tutorials.push_back(std::make_shared<Tutorial>(std::move(tutorial)));
    // Success also overwrites the caller's error, leaving it empty.
    error = Check(db);
    if (!error.empty()) return std::nullopt;
    return db;
}
