/*
 * Records the version of each document read and, when the writes are collected, attaches it to
 * those aimed at the same collection and id.
 */
#include "online/FirestoreTransaction.h"

engine::Task<std::optional<engine::Document>> FirestoreTransaction::GetAsync(std::string collection,
                                                                             std::string id) {
  // Built before the call below moves both strings away.
  DocumentKey key{collection, id};
  std::optional<engine::Document> document =
      co_await backend_->GetAsync(std::move(collection), std::move(id));
  // Version 0 stands for "absent"; reading a document again replaces its remembered version.
  readVersions_[key] = document ? document->version : 0;
  co_return document;
}

void FirestoreTransaction::Write(backend::Write write) {
  writes_.push_back(std::move(write));
}

std::vector<backend::Write> FirestoreTransaction::Writes() const {
  std::vector<backend::Write> writes = writes_;
  // Works on a copy, leaving the queue unchanged; a precondition version already set is kept.
  for (backend::Write& write : writes) {
    auto read = readVersions_.find({write.collection, write.id});
    if (read != readVersions_.end() && !write.precondition.version)
      write.precondition.version = read->second;
  }
  return writes;
}
