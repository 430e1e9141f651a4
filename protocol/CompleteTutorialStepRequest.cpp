/*
 * Reads and writes the tutorial progress report, which is the common request members followed by a
 * single step number. Both directions use the same field list, so they agree on the key.
 */
#include "protocol/CompleteTutorialStepRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "tutorial_step_id", r.tutorial_step_id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, CompleteTutorialStepRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const CompleteTutorialStepRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
