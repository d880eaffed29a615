// What the embedded and the remote backend share: the user-document calls, made of document
// reads and commits on "users"/userId, signing in first when needed.
#pragma once

#include "platform/Backend.h"

namespace engine {

class DocumentBackend : public IBackend {
 public:
  static constexpr const char* USERS = "users";
  // Reruns of a payment whose user document changed between its read and its commit.
  static constexpr int MAX_ATTEMPTS = 5;

  // A write of `kind` on "users"/`uid`.
  static backend::Write UserWrite(backend::WriteKind kind, std::string uid);

  Task<FieldMap> GetUserAsync() override;
  Task<void> SetUserAsync(FieldMap fields) override;
  Task<void> IncrementGoldAsync(std::int64_t delta) override;
  Task<bool> IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) override;

 private:
  Task<std::string> SignedInUidAsync();
  Task<backend::CommitResult> CommitOneAsync(backend::Write write);
  // Applies the payment unless the stored document lists it; Aborted when the document changed
  // since `user` was read.
  Task<bool> TryPaymentAsync(const Document& user, std::int64_t delta, const std::string& id);
};

}  // namespace engine
