// The wire form of the data model (JSON over HTTP, see docs/protocol.md), shared by the
// server and the game's remote backend. Every reader throws backend::Error (InvalidArgument)
// with a message naming what is wrong.
//
// Values are typed objects with exactly one member: {"stringValue": "a"},
// {"integerValue": "42"} (a decimal string), {"doubleValue": 1.5}, {"booleanValue": true},
// {"timestampValue": "2026-12-23T10:00:00.123456Z"} (RFC 3339, UTC) or {"nullValue": null}.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/protocol/Value.h"

namespace backend {

// RFC 3339 in UTC with microseconds ("2000-01-01T00:00:00.000000Z"); reading accepts any
// offset and 0 to 9 fractional digits.
std::string FormatRfc3339(Timestamp time);
Timestamp ParseRfc3339(std::string_view text);

nlohmann::json ValueToJson(const Value& value);
Value ValueFromJson(const nlohmann::json& json);
nlohmann::json FieldsToJson(const Fields& fields);
Fields FieldsFromJson(const nlohmann::json& json);

// {"collection", "id", "fields", "version" (decimal string), "updateTime"}
nlohmann::json DocumentToJson(const Document& document);
Document DocumentFromJson(const nlohmann::json& json);

// {"collection", "where": [{"field", "op": "=="|"<"|"<="|">"|">=", "value"}],
//  "orderBy": {"field", "direction": "asc"|"desc"}, "limit"}
nlohmann::json QueryToJson(const Query& query);
Query QueryFromJson(const nlohmann::json& json);

// {"writes": [{"kind": "set"|"merge"|"update"|"create"|"delete", "collection", "id",
//   "fields", "transforms": [{"field", "serverTimestamp": true} | {"field", "increment": value}],
//   "precondition": {"version": "3"} | {"exists": false}}]}
nlohmann::json WritesToJson(const std::vector<Write>& writes);
std::vector<Write> WritesFromJson(const nlohmann::json& json);

// {"commitTime", "writeResults": [{"id", "version"}]}
nlohmann::json CommitResultToJson(const CommitResult& result);
CommitResult CommitResultFromJson(const nlohmann::json& json);

// {"error": {"code": 404, "status": "NOT_FOUND", "message": "…"}}
nlohmann::json ErrorToJson(const Error& error);
// The error an answer with HTTP `status` and body `json` reports (Internal when unreadable).
Error ErrorFromJson(int status, const nlohmann::json& json);

}  // namespace backend
