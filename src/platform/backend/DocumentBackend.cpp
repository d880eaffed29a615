/*
 * Builds the user calls from the sign-in, read and commit operations that a derived backend
 * supplies. Each call that reaches the backend first makes sure of a user id, then works on that
 * user's document. Gold always travels as an increment, so a plain change needs no read. A payment
 * must be counted once, so it reads the document first, ties its write to the version read and
 * starts over on a conflict.
 */
#include "platform/backend/DocumentBackend.h"

#include "platform/backend/UserDocUpdates.h"

namespace engine {

namespace {

backend::FieldTransform GoldIncrement(std::int64_t delta) {
  return {IBackend::FIELD_GOLD, backend::FieldTransform::Kind::Increment, delta};
}

}  // namespace

backend::Write DocumentBackend::UserWrite(backend::WriteKind kind, std::string uid) {
  backend::Write write;
  write.kind = kind;
  write.collection = USERS;
  write.id = std::move(uid);
  return write;
}

Task<std::string> DocumentBackend::SignedInUidAsync() {
  std::string uid = userId();
  if (uid.empty())
    uid = co_await SignInAnonymouslyAsync();
  co_return uid;
}

Task<backend::CommitResult> DocumentBackend::CommitOneAsync(backend::Write write) {
  // The write is moved into the vector; a braced list would copy it.
  std::vector<backend::Write> writes;
  writes.push_back(std::move(write));
  return CommitAsync(std::move(writes));
}

Task<FieldMap> DocumentBackend::GetUserAsync() {
  const std::string uid = co_await SignedInUidAsync();
  std::optional<Document> user = co_await GetAsync(USERS, uid);
  co_return user ? std::move(user->fields) : FieldMap{};
}

Task<void> DocumentBackend::SetUserAsync(FieldMap fields) {
  // Returns before the sign-in, so an empty merge neither creates an account nor commits anything.
  if (fields.empty())
    co_return;
  backend::Write merge = UserWrite(backend::WriteKind::Merge, co_await SignedInUidAsync());
  merge.fields = std::move(fields);
  co_await CommitOneAsync(std::move(merge));
}

Task<void> DocumentBackend::IncrementGoldAsync(std::int64_t delta) {
  if (delta == 0)
    co_return;
  backend::Write update = UserWrite(backend::WriteKind::Update, co_await SignedInUidAsync());
  update.transforms = {GoldIncrement(delta)};
  co_await CommitOneAsync(std::move(update));
}

Task<bool> DocumentBackend::IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) {
  if (paymentId.empty())
    throw BackendError(BackendError::Code::InvalidArgument, "empty payment id");
  const std::string uid = co_await SignedInUidAsync();
  // Counts from 1, so MAX_ATTEMPTS is the total number of tries: the fifth Aborted goes to the
  // caller. Each try reads the document again, and may then find the payment already listed and
  // return false.
  for (int attempt = 1;; ++attempt) {
    std::optional<Document> user = co_await GetAsync(USERS, uid);
    if (!user)
      throw BackendError(BackendError::Code::NotFound, "no user document");
    try {
      co_return co_await TryPaymentAsync(*user, delta, paymentId);
    } catch (const BackendError& e) {
      if (e.code() != BackendError::Code::Aborted || attempt == MAX_ATTEMPTS)
        throw;
    }
  }
}

Task<bool> DocumentBackend::TryPaymentAsync(const Document& user, std::int64_t delta,
                                            const std::string& id) {
  // Works on a copy, from which only the payment list is sent; the gold goes as an increment.
  FieldMap fields = user.fields;
  if (!AddGoldOnce(fields, delta, id))
    co_return false;
  backend::Write update = UserWrite(backend::WriteKind::Update, user.id);
  update.fields = {{FIELD_PAYMENT_IDS_JSON, fields.at(FIELD_PAYMENT_IDS_JSON)}};
  update.transforms = {GoldIncrement(delta)};
  // The commit is refused if the document has changed since the read, so two runs cannot both add
  // the same payment.
  update.precondition.version = user.version;
  co_await CommitOneAsync(std::move(update));
  co_return true;
}

}  // namespace engine
