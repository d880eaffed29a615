// Test helper: a signed-in player with a user document of 0 gold on the embedded backend in a
// folder of the test's (the same player again for the same folder, as after a restart), behind
// a backend that fails or delays calls on demand. `Loop` is a TaskLoop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/Backend.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/FakeBackend.h"

// Installs the player's backend as the current one; any installed before is let go first.
template <class Loop>
std::shared_ptr<engine::FakeBackend> OpenPlayerOfZeroGold(Loop& loop,
                                                          const std::filesystem::path& dir) {
  engine::SetCurrentBackend(nullptr);
  auto player =
      std::make_shared<engine::FakeBackend>(std::make_shared<engine::EmbeddedBackend>(dir));
  engine::SetCurrentBackend(player);
  loop.Await(player->SignInAnonymouslyAsync());
  ::backend::Write user;
  user.kind = ::backend::WriteKind::Merge;
  user.collection = "users";
  user.id = player->userId();
  user.fields = {{"gold", std::int64_t{0}}};
  loop.Await(player->CommitAsync({user}));
  return player;
}

// The gold of the player's user document, read past the failures; -1 without one.
template <class Loop>
std::int64_t StoredGold(Loop& loop, engine::FakeBackend& player) {
  std::optional<engine::Document> user =
      loop.Await(player.inner->GetAsync("users", player.userId()));
  return user ? engine::IntField(user->fields, "gold", -1) : -1;
}
