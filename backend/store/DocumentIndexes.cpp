#include "backend/store/DocumentIndexes.h"

namespace backend::store {

const std::vector<DocumentIndex>& GameIndexes() {
  static const std::vector<DocumentIndex> indexes = {
      // Matchmaking: free, ready, offline players by their seed or by the time last attacked.
      // Only free players: a lock (isInBattle true, a new seed and time) then deletes their
      // entries instead of moving them, which writes fewer pages per lock.
      {"status_free_by_seed",
       "status",
       {{"isOnlineBattleReady", ValueType::Bool},
        {"state", ValueType::String},
        {"battleRandom", ValueType::Integer}},
       nullptr,
       "isInBattle"},
      {"status_free_by_last_attacked",
       "status",
       {{"isOnlineBattleReady", ValueType::Bool}, {"state", ValueType::String}},
       "lastBeingAttacked",
       "isInBattle"},
      // Ranking.
      {"status_by_rank", "status", {{"isOnlineBattleReady", ValueType::Bool}}, "rank"},
      // A defender's recent battles.
      {"histories_by_opponent",
       "battleHistories",
       {{"opponentUid", ValueType::String}, {"createdAt", ValueType::Timestamp}}},
      // The service's own records: a player's live presence leases and the upkeep of expired
      // leases, abandoned locks and open deposits.
      {"presence_by_uid",
       "_presence",
       {{"uid", ValueType::String}, {"expiresAt", ValueType::Timestamp}}},
      {"presence_by_expiry", "_presence", {{"expiresAt", ValueType::Timestamp}}},
      {"locks_by_age", "_locks", {{"lockedAt", ValueType::Timestamp}}},
      {"deposits_by_age",
       "_deposits",
       {{"state", ValueType::String}, {"createdAt", ValueType::Timestamp}}},
  };
  return indexes;
}

const std::vector<const char*>& RetiredIndexNames() {
  // Both held busy players too, so a lock moved their entries.
  static const std::vector<const char*> names = {"status_by_seed", "status_by_last_attacked"};
  return names;
}

std::string CreateIndexSql(const DocumentIndex& index, const SqlDialect& dialect) {
  std::string sql = "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON documents (";
  for (const IndexedField& field : index.fields)
    sql += "(" + dialect.Member("'" + std::string(field.name) + "'", true, field.type) + "), ";
  if (index.orderField) {
    for (const std::string& term :
         MixedOrderTerms("'" + std::string(index.orderField) + "'", true, dialect))
      sql += (term == "id" ? term : "(" + term + "), ");
  } else {
    // The id last: the tie-break of every order.
    sql += "id";
  }
  sql += ") WHERE collection = '" + std::string(index.collection) + "'";
  if (index.onlyIfFalse)
    sql += " AND " +
           dialect.Member("'" + std::string(index.onlyIfFalse) + "'", true, ValueType::Bool) +
           " = " + dialect.BoolLiteral(false);
  return sql;
}

}  // namespace backend::store
