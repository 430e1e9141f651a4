/*
 * Duplicates an effect record into a separate object, so changing the copy's duration leaves the
 * original alone.
 */
#include "data/VisualEffectResourceData.h"

std::shared_ptr<VisualEffectResourceData> VisualEffectResourceData::Copy() const {
    auto copy = std::make_shared<VisualEffectResourceData>();
    copy->Id = Id;
    copy->Path = Path;
    copy->Bundle = Bundle;
    copy->Type = Type;
    copy->Duration = Duration;
    return copy;
}
