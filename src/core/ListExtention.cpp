/*
 * Keeps the empty-list log line out of the header's templates, shared by all instantiations.
 */
#include "core/ListExtention.h"

void ListExtention::LogEmpty() {
    Entry::Log(LogErrorType::Debug, "Can't find correct random item");
}
