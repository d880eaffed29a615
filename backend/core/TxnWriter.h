// Reads and writes of one store transaction as the service makes them: every write bumps the
// document's version and stamps it with the one commit time; reads remember what the
// transaction has seen, so the state before the commit stays at hand for preconditions.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/store/Store.h"

namespace backend {

class TxnWriter {
 public:
  TxnWriter(WriteTxn& txn, Timestamp commitTime) : txn_(txn), commitTime_(commitTime) {}

  Timestamp commitTime() const { return commitTime_; }
  WriteTxn& txn() { return txn_; }

  // The document as the transaction sees it now.
  const std::optional<Document>& Get(std::string_view collection, std::string_view id);
  // The document as it was stored before this transaction wrote it.
  const std::optional<Document>& Before(std::string_view collection, std::string_view id);

  // Stores `fields` as the whole document; answers the new version.
  std::int64_t Put(std::string_view collection, std::string_view id, Fields fields);
  // Replaces the fields of `patch`, keeping the others (creates the document when absent).
  std::int64_t Merge(std::string_view collection, std::string_view id, const Fields& patch);
  void Delete(std::string_view collection, std::string_view id);
  // Stores one of the service's own records whole without reading it first: their versions
  // mean nothing, and on PostgreSQL the read would cost a round trip.
  void PutRecord(std::string_view collection, std::string_view id, Fields fields);

 private:
  using Key = std::pair<std::string, std::string>;
  struct Seen {
    std::optional<Document> before;
    std::optional<Document> now;
  };
  Seen& Load(std::string_view collection, std::string_view id);

  WriteTxn& txn_;
  Timestamp commitTime_;
  std::map<Key, Seen> seen_;
};

// The write's transforms applied to `fields`: server timestamps and increments. Throws
// InvalidArgument for an increment of a non-number, by a non-number or past the integer range.
void ApplyTransforms(Fields& fields, const std::vector<FieldTransform>& transforms,
                     Timestamp commitTime);

}  // namespace backend
