/*
 * Changes the gold and the payment ids of a user document held in memory, where the ids are a JSON
 * array inside a string field.
 */
#include "platform/backend/UserDocUpdates.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

std::vector<std::string> PaymentIds(const FieldMap& user) {
  auto it = user.find(IBackend::FIELD_PAYMENT_IDS_JSON);
  if (it == user.end())
    return {};
  const auto* text = std::get_if<std::string>(&it->second);
  // A field that is no string gives null and malformed text a discarded value. Neither is an
  // array, so both reach the throw below.
  nlohmann::json ids = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!ids.is_array() ||
      !std::all_of(ids.begin(), ids.end(), [](auto& id) { return id.is_string(); }))
    throw BackendError(BackendError::Code::Internal, "unreadable payment ids in the user document");
  return ids.get<std::vector<std::string>>();
}

}  // namespace

void AddGold(FieldMap& user, std::int64_t delta) {
  user[IBackend::FIELD_GOLD] = IntField(user, IBackend::FIELD_GOLD) + delta;
}

bool AddGoldOnce(FieldMap& user, std::int64_t delta, const std::string& paymentId) {
  if (paymentId.empty())
    throw BackendError(BackendError::Code::InvalidArgument, "empty payment id");
  // Read before the gold changes, so an unreadable list leaves the document as it was.
  std::vector<std::string> ids = PaymentIds(user);
  if (std::find(ids.begin(), ids.end(), paymentId) != ids.end())
    return false;
  ids.push_back(paymentId);
  AddGold(user, delta);
  user[IBackend::FIELD_PAYMENT_IDS_JSON] = nlohmann::json(ids).dump();
  return true;
}

}  // namespace engine
