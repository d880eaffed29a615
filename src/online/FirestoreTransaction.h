// One attempt of a transaction on the backend's documents: reads remember the version they saw,
// and every queued write to a document read here carries that version as its precondition, so
// the commit fails with Aborted when someone changed the document in between.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"

class FirestoreTransaction {
 public:
  explicit FirestoreTransaction(engine::IBackend& backend) : backend_(&backend) {}

  // The document, or nullopt when it does not exist (then a write to it must find it absent).
  engine::Task<std::optional<engine::Document>> GetAsync(std::string collection, std::string id);
  // Queues a write for the commit.
  void Write(backend::Write write);

  // The queued writes, each one to a document read here guarded by the version read.
  std::vector<backend::Write> Writes() const;

 private:
  using DocumentKey = std::pair<std::string, std::string>;

  engine::IBackend* backend_;
  std::map<DocumentKey, std::int64_t> readVersions_;
  std::vector<backend::Write> writes_;
};
