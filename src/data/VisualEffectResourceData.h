#pragma once
// A resource record for a visual effect: its object resource is the effect's template; Duration
// (seconds) is how long a spawned effect lives (0 or less: until it is removed).

#include <memory>

#include "data/BaseResourceData.h"

class VisualEffectResourceData : public BaseResourceData {
  public:
    float Duration = 0;

    // A new record with the id, path, bundle, kind and duration.
    std::shared_ptr<VisualEffectResourceData> Copy() const;
};
