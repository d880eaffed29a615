#include "backend/store/DocumentIndexes.h"

namespace backend::store {

const std::vector<DocumentIndex>& GameIndexes() {
  static const std::vector<DocumentIndex> indexes = {
      // Matchmaking: free, ready, offline players by their seed or by the time last attacked.
      {"documents_status_seed",
       {{"isInBattle", ValueType::Bool},
        {"isOnlineBattleReady", ValueType::Bool},
        {"state", ValueType::String},
        {"battleRandom", ValueType::Integer}}},
      {"documents_status_attacked",
       {{"isInBattle", ValueType::Bool},
        {"isOnlineBattleReady", ValueType::Bool},
        {"state", ValueType::String}},
       "lastBeingAttacked"},
      // Ranking.
      {"documents_status_rank", {{"isOnlineBattleReady", ValueType::Bool}}, "rank"},
      // A defender's recent battles.
      {"documents_history",
       {{"opponentUid", ValueType::String}, {"createdAt", ValueType::Timestamp}}},
      // Expired presence leases.
      {"documents_presence", {{"expiresAt", ValueType::Timestamp}}},
  };
  return indexes;
}

std::string CreateIndexSql(const DocumentIndex& index, const SqlDialect& dialect) {
  std::string sql =
      "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON documents (collection";
  for (const IndexedField& field : index.fields)
    sql += ", (" + dialect.Member("'" + std::string(field.name) + "'", true, field.type) + ")";
  if (index.orderField) {
    for (const std::string& term :
         MixedOrderTerms("'" + std::string(index.orderField) + "'", true, dialect))
      sql += ", " + (term == "id" ? term : "(" + term + ")");
    return sql + ")";
  }
  // The id last: the tie-break of every order.
  return sql + ", id)";
}

}  // namespace backend::store
