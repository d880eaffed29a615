// Presence leases and the upkeep of leases, locks and deposits.
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "backend/core/Records.h"
#include "backend/core/Service.h"
#include "backend/core/ServiceImpl.h"
#include "backend/core/TxnWriter.h"

namespace backend {

namespace {

namespace r = records;

// The uid prefix keeps equal connection ids of two players apart: uid "u1" with connection "c1"
// gives "u1:c1".
std::string LeaseId(std::string_view uid, std::string_view connectionId) {
  return fmt::format("{}:{}", uid, connectionId);
}

// Called before a transaction starts, so a refused call leaves the store untouched.
void RequireConnection(const Caller& caller, std::string_view connectionId) {
  if (caller.uid.empty())
    throw Error(Error::Code::Unauthenticated, "not signed in");
  if (connectionId.empty())
    throw Error(Error::Code::InvalidArgument, "a presence connection needs an id");
}

// Merging keeps the other status fields, such as the rank and "isInBattle". For a player without a
// status document it creates one that holds just these two fields.
void WriteState(TxnWriter& txn, std::string_view uid, std::string_view state) {
  txn.Merge(r::kStatus, uid, {{"state", std::string(state)}, {"lastChanged", txn.commitTime()}});
}

// With the default lease of 30 seconds, a lease written at second 100 expires at second 130 unless
// a heartbeat writes a new one.
Fields Lease(std::string_view uid, const ServiceOptions& options, Timestamp now) {
  return {{"uid", std::string(uid)},
          {"instance", options.instanceId},
          {"expiresAt", Timestamp{now.micros + Micros(options.presenceLease)}}};
}

// Asks for at most one document, since only existence matters. A lease that expires exactly at the
// commit time no longer counts as live.
bool HasLiveLease(TxnWriter& txn, std::string_view uid) {
  Query query{std::string(r::kPresence),
              {{"uid", FilterOp::Equal, std::string(uid)},
               {"expiresAt", FilterOp::Greater, txn.commitTime()}},
              std::nullopt,
              1};
  return !txn.txn().RunQuery(query).empty();
}

// Every presence change of a player first reads its status document, which the store holds
// for the rest of the transaction: two instances closing two connections of one player take
// turns, and the second sees the first's lease gone.
void LockPlayer(TxnWriter& txn, std::string_view uid) {
  txn.Get(r::kStatus, uid);
}

// Ends a lease; the player goes offline when it has no other live one.
void CloseLease(TxnWriter& txn, std::string_view uid, std::string_view leaseId) {
  // The upkeep has already locked the player when it gets here; the writer then answers from its
  // cache, so the second call costs no store read.
  LockPlayer(txn, uid);
  txn.Delete(r::kPresence, leaseId);
  // The delete has to come first: a lease closed before its expiry would otherwise be found here
  // and keep the player online.
  if (!HasLiveLease(txn, uid))
    WriteState(txn, uid, "offline");
}

// A missing field gives the empty value, so callers can test the type without a separate lookup.
Value FieldOf(const Document& document, std::string_view name) {
  auto it = document.fields.find(name);
  return it == document.fields.end() ? Value{} : it->second;
}

// A field that is missing or not a timestamp is never before anything, so the upkeep leaves such a
// document as it is.
bool IsBefore(const Document& document, std::string_view field, Timestamp time) {
  const Value value = FieldOf(document, field);
  const auto* stamp = std::get_if<Timestamp>(&value);
  return stamp && *stamp < time;
}

// The query runs outside any transaction, so its documents may be outdated when they are used. The
// upkeep therefore reads each one again in a transaction before it changes it.
std::vector<Document> Older(IStore& store, std::string_view collection, std::string_view field,
                            Timestamp time, std::vector<Filter> filters = {}) {
  filters.push_back({std::string(field), FilterOp::Less, time});
  return store.RunQuery({std::string(collection), std::move(filters), std::nullopt, 0});
}

}  // namespace

void Service::PresenceOpened(const Caller& caller, std::string_view connectionId) {
  RequireConnection(caller, connectionId);
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    LockPlayer(txn, caller.uid);
    // Opening the same connection id again replaces its lease, so one connection never holds two.
    txn.PutRecord(r::kPresence, LeaseId(caller.uid, connectionId),
                  Lease(caller.uid, impl_->options, txn.commitTime()));
    WriteState(txn, caller.uid, "online");
  });
}

void Service::PresenceHeartbeat(const Caller& caller, std::string_view connectionId) {
  RequireConnection(caller, connectionId);
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    const std::string leaseId = LeaseId(caller.uid, connectionId);
    LockPlayer(txn, caller.uid);
    // A lease the upkeep already ended comes back, and with it the online state.
    const bool lost = !txn.Get(r::kPresence, leaseId);
    txn.Put(r::kPresence, leaseId, Lease(caller.uid, impl_->options, txn.commitTime()));
    // An ordinary heartbeat leaves the status document unwritten, so "lastChanged" keeps the time
    // of the last real change.
    if (lost)
      WriteState(txn, caller.uid, "online");
  });
}

// Closing a connection whose lease is already gone deletes nothing, but still writes "offline"
// with a new "lastChanged" when no live lease is left.
void Service::PresenceClosed(const Caller& caller, std::string_view connectionId) {
  RequireConnection(caller, connectionId);
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    CloseLease(txn, caller.uid, LeaseId(caller.uid, connectionId));
  });
}

// Three passes: leases, locks, deposits. Each document gets its own transaction, so what was done
// for earlier ones stands if a later one throws.
void Service::RunUpkeep() {
  const Timestamp now = Now();
  const ServiceOptions& options = impl_->options;

  for (const Document& lease : Older(*store_, r::kPresence, "expiresAt", now)) {
    const Value uid = FieldOf(lease, "uid");
    if (!std::holds_alternative<std::string>(uid))
      continue;
    store_->Write([&](WriteTxn& raw) {
      TxnWriter txn(raw, Now());
      LockPlayer(txn, std::get<std::string>(uid));
      const std::optional<Document>& current = txn.Get(r::kPresence, lease.id);
      // A heartbeat may have renewed the lease since the query, and then the player must stay
      // online.
      if (current && IsBefore(*current, "expiresAt", txn.commitTime()))
        CloseLease(txn, std::get<std::string>(uid), lease.id);
    });
  }

  // With a timeout of 600 seconds and now at second 1000 the limit is second 400: a lock taken at
  // 399 is released, one taken at 400 stays.
  const Timestamp lockLimit{now.micros - Micros(options.lockTimeout)};
  for (const Document& lock : Older(*store_, r::kLocks, "lockedAt", lockLimit)) {
    store_->Write([&](WriteTxn& raw) {
      TxnWriter txn(raw, Now());
      const std::optional<Document>& current = txn.Get(r::kLocks, lock.id);
      // The lock may have been released or taken anew since the query; a new one has a later
      // "lockedAt" and belongs to a running battle.
      if (!current || !IsBefore(*current, "lockedAt", lockLimit))
        return;
      txn.Delete(r::kLocks, lock.id);
      // A lock's id is the defender's uid, so it also names the status document. Without this test
      // the merge would create a status for a player who has none.
      if (txn.Get(r::kStatus, lock.id))
        txn.Merge(r::kStatus, lock.id, {{"isInBattle", false}});
    });
    spdlog::info("released the abandoned lock on {}", lock.id);
  }

  const Timestamp depositLimit{now.micros - Micros(options.depositLifetime)};
  const std::vector<Filter> open = {{"state", FilterOp::Equal, std::string(r::kDepositOpen)}};
  for (const Document& deposit : Older(*store_, r::kDeposits, "createdAt", depositLimit, open)) {
    store_->Write([&](WriteTxn& raw) {
      TxnWriter txn(raw, Now());
      const std::optional<Document>& current = txn.Get(r::kDeposits, deposit.id);
      // The state is compared again because a deposit consumed since the query must not turn into
      // an expired one.
      if (current && FieldOf(*current, "state") == Value{std::string(r::kDepositOpen)} &&
          IsBefore(*current, "createdAt", depositLimit))
        txn.Merge(r::kDeposits, deposit.id,
                  {{"state", std::string(r::kDepositExpired)}, {"expiredAt", txn.commitTime()}});
    });
  }
}

}  // namespace backend
