#pragma once
// One picture with its differences. A value record: copied whenever it is stored in a list or
// handed over. Copies placed in levels share the content picture's list of differences.

#include <cstdint>
#include <memory>
#include <string>

#include "data/DataList.h"
#include "data/DifferenceData.h"

class TemplateResource;

class PictureData {
  public:
    // The picture's layout (an object template) from the resource service under ResourceID; a
    // missing one is logged there and gives null, as does a root without a resource service.
    std::shared_ptr<const TemplateResource> Get() const;

    std::int32_t ID = 0;          // running number of the content parse (1, 2, ...); copies in levels carry 0
    std::string ResourceID;       // the picture's resource id; lower case in levels
    std::int32_t Order = 0;       // 1-based position inside its round; 0 in the content list
    std::int32_t Difficulty = 0;  // a DifficultyType value
    DataList<DifferenceData> Differences;  // in server order; absent on an empty record
};
