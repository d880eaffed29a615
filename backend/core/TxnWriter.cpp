/*
 * Wraps a store transaction with a cache of the documents it has touched, so that later reads see
 * earlier writes and versions are counted in one place. An entry holds the document as first
 * loaded and as it stands now; writes go to the store transaction and the cache together. The
 * field transforms work on plain fields, before they are handed to the writer.
 */
#include "backend/core/TxnWriter.h"

#include <limits>

#include <fmt/format.h>

namespace backend {

// The first access reads the store and fills both states alike; later ones use the cache. A
// missing document is cached too, as two empty states.
TxnWriter::Seen& TxnWriter::Load(std::string_view collection, std::string_view id) {
  Key key{std::string(collection), std::string(id)};
  auto it = seen_.find(key);
  if (it == seen_.end()) {
    std::optional<Document> stored = txn_.Get(collection, id);
    it = seen_.emplace(std::move(key), Seen{stored, stored}).first;
  }
  return it->second;
}

const std::optional<Document>& TxnWriter::Get(std::string_view collection, std::string_view id) {
  return Load(collection, id).now;
}

const std::optional<Document>& TxnWriter::Before(std::string_view collection, std::string_view id) {
  return Load(collection, id).before;
}

std::int64_t TxnWriter::Put(std::string_view collection, std::string_view id, Fields fields) {
  Seen& seen = Load(collection, id);
  // Counts from the current state: version 4 becomes 5, while a document missing or deleted
  // earlier in this transaction starts at 1.
  const std::int64_t version = seen.now ? seen.now->version + 1 : 1;
  // The store is given the fields first, as the next statement moves them into the cache.
  txn_.Put(collection, id, fields, version, commitTime_);
  seen.now =
      Document{std::string(collection), std::string(id), std::move(fields), version, commitTime_};
  return version;
}

std::int64_t TxnWriter::Merge(std::string_view collection, std::string_view id,
                              const Fields& patch) {
  const std::optional<Document>& current = Get(collection, id);
  Fields fields = current ? current->fields : Fields{};
  for (const auto& [name, value] : patch)
    fields[name] = value;
  return Put(collection, id, std::move(fields));
}

// Skips the read that Put needs for its version, so the version is 1 even when a record is
// replaced. If the record was not loaded before, Before will report it as missing.
void TxnWriter::PutRecord(std::string_view collection, std::string_view id, Fields fields) {
  txn_.Put(collection, id, fields, 1, commitTime_);
  Document document{std::string(collection), std::string(id), std::move(fields), 1, commitTime_};
  Key key{std::string(collection), std::string(id)};
  auto it = seen_.find(key);
  if (it == seen_.end())
    seen_.emplace(std::move(key), Seen{std::nullopt, std::move(document)});
  else
    it->second.now = std::move(document);
}

void TxnWriter::Delete(std::string_view collection, std::string_view id) {
  Seen& seen = Load(collection, id);
  // A missing document needs no store call. The entry stays with an empty current state, so later
  // reads see the delete and Before still gives the old document.
  if (seen.now)
    txn_.Delete(collection, id);
  seen.now.reset();
}

namespace {

// An absent field counts as 0. Two integers give an integer; a double on either side gives a
// double, so 2 plus 0.5 is 2.5.
Value Increment(const Value& stored, const Value& by, std::string_view field) {
  const auto* byInt = std::get_if<std::int64_t>(&by);
  const auto* byDouble = std::get_if<double>(&by);
  if (!byInt && !byDouble)
    throw Error(Error::Code::InvalidArgument,
                fmt::format("the increment of \"{}\" is not a number", field));
  const auto* storedInt = std::get_if<std::int64_t>(&stored);
  const auto* storedDouble = std::get_if<double>(&stored);
  const bool absent = std::holds_alternative<std::monostate>(stored);
  if (!absent && !storedInt && !storedDouble)
    throw Error(Error::Code::InvalidArgument,
                fmt::format("\"{}\" is not a number and cannot be incremented", field));
  if (byInt && !storedDouble) {
    std::int64_t sum = 0;
    // A sum beyond 64 bits is refused instead of wrapping round to the other sign.
    if (__builtin_add_overflow(storedInt ? *storedInt : 0, *byInt, &sum))
      throw Error(Error::Code::InvalidArgument,
                  fmt::format("the increment of \"{}\" leaves the integer range", field));
    return sum;
  }
  const double base = storedInt      ? static_cast<double>(*storedInt)
                      : storedDouble ? *storedDouble
                                     : 0;
  return base + (byInt ? static_cast<double>(*byInt) : *byDouble);
}

}  // namespace

// Transforms apply in order, each to the result of the one before: increments of 1 and 2 on a
// field holding 5 give 8. An increment after a server timestamp on the same field throws, as the
// field no longer holds a number.
void ApplyTransforms(Fields& fields, const std::vector<FieldTransform>& transforms,
                     Timestamp commitTime) {
  for (const FieldTransform& transform : transforms) {
    if (transform.field.empty())
      throw Error(Error::Code::InvalidArgument, "a transform names no field");
    if (transform.kind == FieldTransform::Kind::ServerTimestamp) {
      fields[transform.field] = commitTime;
      continue;
    }
    auto it = fields.find(transform.field);
    const Value stored = it == fields.end() ? Value{} : it->second;
    fields[transform.field] = Increment(stored, transform.by, transform.field);
  }
}

}  // namespace backend
