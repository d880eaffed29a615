// Who may read and write which document, and which values a write may store. Every refusal
// throws: PermissionDenied for the rules, InvalidArgument for a bad value.
#pragma once

#include <optional>
#include <string_view>

#include "backend/core/Service.h"
#include "backend/core/TxnWriter.h"

namespace backend {

// The collection and id a client names (an empty id is allowed where the server makes one).
void CheckClientPath(std::string_view collection, std::string_view id, bool allowEmptyId = false);

// Refuses a read of the document before it is fetched (collection, id) and once it is known.
void CheckReadPath(const Caller& caller, std::string_view collection, std::string_view id);
void CheckReadDocument(const Caller& caller, const Document& document);
void CheckQuery(const Caller& caller, const Query& query);
// Whether a query's answer may hold `document` (the settings collection shows only its "1").
bool MayReadInQuery(const Caller& caller, const Document& document);

// What an accepted write asks the service to record besides the document itself.
struct WriteEffect {
  enum class Kind { None, TakesLock, OpensDeposit };
  Kind kind = Kind::None;
  // The time the deposit's opponent was locked.
  Timestamp lockedAt;
};

struct WriteCheck {
  const Caller& caller;
  const Write& write;
  std::string_view id;                    // the document's id (generated for a Create)
  const std::optional<Document>& stored;  // as the commit sees it before this write
  const Fields& result;                   // the fields this write would store
  TxnWriter& txn;
  const ServiceOptions& options;
};

WriteEffect CheckWrite(const WriteCheck& check);

}  // namespace backend
