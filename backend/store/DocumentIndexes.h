// The indexes that serve the game's queries, as data: each holds the documents of one
// collection (a partial index, so other collections' writes never touch it) by the typed values
// of its fields, in the same expressions the queries use.
#pragma once

#include <string>
#include <vector>

#include "backend/store/QuerySql.h"
#include "backend/store/StoredValue.h"

namespace backend::store {

struct IndexedField {
  const char* name;
  ValueType type;
};

struct DocumentIndex {
  const char* name;
  const char* collection;  // a plain name
  std::vector<IndexedField> fields;
  // A field last ordered by without a range, whatever its type (see MixedOrderTerms).
  const char* orderField = nullptr;
  // Only documents whose boolean field `onlyIfFalse` is false (none: every document of the
  // collection). A write that sets it true then only removes the entry.
  const char* onlyIfFalse = nullptr;
};

const std::vector<DocumentIndex>& GameIndexes();
// Indexes that earlier versions created and that no longer serve a query: dropped at open.
const std::vector<const char*>& RetiredIndexNames();

// CREATE INDEX IF NOT EXISTS … ON documents (…, id) WHERE collection = … in the dialect.
std::string CreateIndexSql(const DocumentIndex& index, const SqlDialect& dialect);

}  // namespace backend::store
