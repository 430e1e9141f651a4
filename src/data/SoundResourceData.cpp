/*
 * Duplicates a sound record field by field into a new shared object; a field added to the class
 * keeps its default in copies until it is assigned here.
 */
#include "data/SoundResourceData.h"

std::shared_ptr<SoundResourceData> SoundResourceData::Copy() const {
    auto copy = std::make_shared<SoundResourceData>();
    copy->Id = Id;
    copy->Path = Path;
    copy->Type = Type;
    copy->Bundle = Bundle;
    copy->Volume = Volume;
    copy->Duration = Duration;
    copy->SoundType = SoundType;
    copy->PlayMode = PlayMode;
    copy->Offset = Offset;
    copy->FadeTime = FadeTime;
    copy->Position = Position;
    return copy;
}
