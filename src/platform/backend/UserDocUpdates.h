// The user-document updates every backend applies the same way, on the fields in memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Backend.h"

namespace engine {

// Adds `delta` to "gold" (a missing or non-integer "gold" counts as 0).
void AddGold(FieldMap& user, std::int64_t delta);
// Adds `delta` to "gold" and records `paymentId` unless it is recorded already; true when
// applied. Throws BackendError (InvalidArgument) for an empty id, (Internal) for an unreadable
// payment list.
bool AddGoldOnce(FieldMap& user, std::int64_t delta, const std::string& paymentId);

}  // namespace engine
