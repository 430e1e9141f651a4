/*
 * Answers questions about a vanity's grades by scanning the record's lists on each call; nothing
 * is cached or changed. A missing list gives null, 0 or -1, and null entries are skipped except by
 * Count, which returns the plain list size.
 */
#include "collection/VanityGrades.h"

#include <algorithm>

namespace VanityGrades {

std::shared_ptr<VanityGrade> Current(const VanityData& vanity) {
    if (vanity.Grades)
        for (const auto& g : *vanity.Grades)
            if (g && g->GradeIndex == vanity.CurrentGradeLevel) return g;
    return nullptr;
}

// The list need not be sorted: with grades 0 and 1 owned and 3 listed before 2, the scan takes 3
// first and then replaces it with 2. Null means that no unowned grade is left.
std::shared_ptr<VanityGrade> Next(const VanityData& vanity) {
    std::shared_ptr<VanityGrade> next;
    if (vanity.Grades)
        for (const auto& g : *vanity.Grades)
            if (g && !g->IsOwned && (!next || g->GradeIndex < next->GradeIndex)) next = g;
    return next;
}

int OwnedCount(const VanityData& vanity) {
    int n = 0;
    if (vanity.Grades)
        for (const auto& g : *vanity.Grades) n += g && g->IsOwned;
    return n;
}

int Count(const VanityData& vanity) {
    return vanity.Grades ? static_cast<int>(vanity.Grades->size()) : 0;
}

int HighestOwned(const VanityData& vanity) {
    int m = -1;
    if (vanity.Grades)
        for (const auto& g : *vanity.Grades)
            if (g && g->IsOwned) m = std::max(m, g->GradeIndex);
    return m;
}

// When several costs share the type, the first in list order is returned.
std::shared_ptr<VanityGradeCost> FirstCost(const VanityGrade& grade, VanityGradeCostType type) {
    if (grade.GradeCosts)
        for (const auto& c : *grade.GradeCosts)
            if (c && c->CostType == type) return c;
    return nullptr;
}

std::string StarsText(const VanityGrade& grade) {
    const auto cost = FirstCost(grade, VanityGradeCostType::Stars);
    return cost ? std::to_string(cost->Value) : std::string();
}

}  // namespace VanityGrades
