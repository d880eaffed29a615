// A process killed in the middle of saving never leaves a document that fails to load: each save
// replaces the whole file atomically.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "StorageFixture.h"
#include "storage/repo/LevelRepo.h"

namespace {

using CrashSafety = StorageFixture;

// A large record whose every level is `round`, so a torn mix of two saves would show.
LevelEntity LevelsOfRound(int round) {
  LevelEntity level;
  for (int id = 0; id < 5000; ++id)
    level.Unit[id] = round;
  return level;
}

[[noreturn]] void SaveForever() {
  for (int round = 1;; ++round)
    LevelRepo().Save(LevelsOfRound(round));
}

}  // namespace

TEST_F(CrashSafety, KilledSaverLeavesAWholeDocument) {
  LevelRepo().Save(LevelsOfRound(0));
  for (int attempt = 0; attempt < 12; ++attempt) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      SaveForever();
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * attempt));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    LevelEntity loaded = LevelRepo().LoadRecord();
    ASSERT_EQ(loaded.Unit.size(), 5000u) << attempt;
    int round = loaded.Unit.begin()->second;
    for (const auto& [id, level] : loaded.Unit)
      ASSERT_EQ(level, round) << "attempt " << attempt << " unit " << id;
  }
}
