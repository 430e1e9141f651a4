#pragma once
// The grade rules of a vanity record: the current grade (GradeIndex equal to CurrentGradeLevel),
// the owned grades, the next grade (the lowest GradeIndex not owned; none at the maximum) and the
// costs by type.

#include <memory>
#include <string>

#include "data/VanityData.h"
#include "protocol/VanityGradeCostType.h"

namespace VanityGrades {

std::shared_ptr<VanityGrade> Current(const VanityData& vanity);
std::shared_ptr<VanityGrade> Next(const VanityData& vanity);
int OwnedCount(const VanityData& vanity);
int Count(const VanityData& vanity);
// The highest GradeIndex owned, -1 when none is.
int HighestOwned(const VanityData& vanity);
std::shared_ptr<VanityGradeCost> FirstCost(const VanityGrade& grade, VanityGradeCostType type);
// The stars the grade costs as text; empty when it has no stars cost.
std::string StarsText(const VanityGrade& grade);

}  // namespace VanityGrades
