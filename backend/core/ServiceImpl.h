// The service's own state, shared by the files that implement its calls.
#pragma once

#include <mutex>
#include <random>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "backend/core/Service.h"
#include "backend/store/Store.h"

namespace backend {

struct Service::Impl {
  explicit Impl(ServiceOptions opts) : options(std::move(opts)), random(std::random_device{}()) {}

  ServiceOptions options;

  // Token hashes already seen -> their user ids: an account never changes its token, so a
  // known hash needs no store read again.
  std::shared_mutex accountsMutex;
  std::unordered_map<std::string, std::string> knownAccounts;

  std::mutex randomMutex;
  std::mt19937_64 random;

  long long DrawSeed(IStore& store, long long rank);
};

std::int64_t Micros(std::chrono::seconds duration);

}  // namespace backend
