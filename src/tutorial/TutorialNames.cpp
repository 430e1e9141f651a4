/*
 * Turns tutorial and stage ids into text through two fixed tables. ToString and IsNamed use the
 * same search, so they agree on which values have a name, and a value that is not listed is
 * printed as its number.
 */
#include "tutorial/TutorialNames.h"

#include <utility>

namespace {

constexpr std::pair<TutorialType, const char*> TUTORIALS[] = {
    {TutorialType::None, "None"},
    {TutorialType::FirstMatch, "FirstMatch"},
    {TutorialType::Vanity, "Vanity"},
    {TutorialType::PreLeague, "PreLeague"},
    {TutorialType::League, "League"},
    {TutorialType::LeagueRating, "LeagueRating"},
    {TutorialType::FinishTutorial, "FinishTutorial"},
};

using S = TutorialStageType;
// A new stage needs a row here. Without one it still prints, but as a number, and IsNamed returns
// false for it.
constexpr std::pair<TutorialStageType, const char*> STAGES[] = {
    {S::None, "None"},
    {S::FirstMatch_0_1, "FirstMatch_0_1"},
    {S::FirstMatch_0_2, "FirstMatch_0_2"},
    {S::FirstMatch_0_3, "FirstMatch_0_3"},
    {S::FirstMatch_0_4, "FirstMatch_0_4"},
    {S::FirstMatch_0_5, "FirstMatch_0_5"},
    {S::FirstMatch_0_1_1, "FirstMatch_0_1_1"},
    {S::FirstMatch_0_1_2, "FirstMatch_0_1_2"},
    {S::FirstMatch_1, "FirstMatch_1"},
    {S::FirstMatch_2, "FirstMatch_2"},
    {S::FirstMatch_3, "FirstMatch_3"},
    {S::FirstMatch_4, "FirstMatch_4"},
    {S::Vanity_1, "Vanity_1"},
    {S::Vanity_2, "Vanity_2"},
    {S::Vanity_3, "Vanity_3"},
    {S::Vanity_4, "Vanity_4"},
    {S::Vanity_5, "Vanity_5"},
    {S::Preleague_0, "Preleague_0"},
    {S::League_0, "League_0"},
    {S::League_1, "League_1"},
    {S::League_2, "League_2"},
    {S::League_3, "League_3"},
    {S::League_4, "League_4"},
    {S::League_5, "League_5"},
    {S::LeagueRating_1, "LeagueRating_1"},
    {S::LeagueRating_2, "LeagueRating_2"},
    {S::LeagueRating_3, "LeagueRating_3"},
    {S::LeagueRating_4, "LeagueRating_4"},
    {S::LeagueRating_5, "LeagueRating_5"},
    {S::TutorFinish, "TutorFinish"},
};

// Linear search that returns null for an unlisted value; if a value were listed twice, the first
// row would win. N is deduced from the array, so adding rows needs no other change.
template <class T, std::size_t N>
const char* Find(const std::pair<T, const char*> (&table)[N], T value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return nullptr;
}

}  // namespace

std::string ToString(TutorialType type) {
    const char* name = Find(TUTORIALS, type);
    // Both branches become std::string, and the pointer is converted only when it is not null. An
    // unlisted value 99 gives "99".
    return name ? name : std::to_string(static_cast<int>(type));
}

std::string ToString(TutorialStageType type) {
    const char* name = Find(STAGES, type);
    return name ? name : std::to_string(static_cast<int>(type));
}

// None has a row of its own, so it counts as named.
bool IsNamed(TutorialType type) {
    return Find(TUTORIALS, type) != nullptr;
}

bool IsNamed(TutorialStageType type) {
    return Find(STAGES, type) != nullptr;
}
