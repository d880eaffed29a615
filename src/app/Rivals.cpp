/*
 * Holds a fixed table of computer-made opponents and turns each row into a source: its uid and a
 * function that builds the full record on demand. EmbeddedRivals reads no stage data itself; that
 * happens in RivalFrom when a source is called, which loads the stage's fortress and levels and
 * stores both as JSON text.
 */
#include "app/Rivals.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "storage/entity/CraftEntity.h"
#include "storage/entity/LevelEntity.h"
#include "storage/json/StoreSerializer.h"
#include "storage/repo/EnemyCraftRepo.h"
#include "storage/repo/StageLevelRepo.h"

namespace {

struct RivalSeed {
  const char* uid;
  const char* name;
  int rank;
  int level;  // the stage whose fortress and levels the rival fights with
  int wave;
};

// Weaker rivals hold early stages; ranks spread around a new player's 500.
constexpr RivalSeed kRivals[] = {
    {"rival-01", "Brambleguard", 380, 1, 4},  {"rival-02", "Mossy Keep", 420, 1, 8},
    {"rival-03", "Ironhand Rook", 460, 2, 2}, {"rival-04", "Sable Warden", 490, 2, 5},
    {"rival-05", "Cinder Vale", 530, 2, 9},   {"rival-06", "Frostmere", 580, 3, 3},
    {"rival-07", "Old Gallows", 640, 3, 6},   {"rival-08", "Thornwick", 700, 3, 8},
    {"rival-09", "Duskhollow", 760, 3, 9},    {"rival-10", "Stormcrag Citadel", 820, 3, 10},
};

// Throws when the stage has no fortress; for rival-03 the message would end in "stage 2-2".
backend::Service::Rival RivalFrom(const RivalSeed& seed) {
  std::optional<CraftEntity> craft = EnemyCraftRepo(seed.level, seed.wave).Load();
  if (!craft)
    throw std::runtime_error("no fortress for stage " + std::to_string(seed.level) + "-" +
                             std::to_string(seed.wave));
  const LevelEntity levels = StageLevelRepo(seed.level, seed.wave).LoadRecord();
  backend::Service::Rival rival;
  rival.uid = seed.uid;
  rival.name = seed.name;
  rival.rank = seed.rank;
  rival.craftEntityJson = SerializeForStore(*craft);
  rival.levelEntityJson = SerializeForStore(levels);
  return rival;
}

}  // namespace

std::vector<engine::EmbeddedBackend::RivalSource> EmbeddedRivals() {
  std::vector<engine::EmbeddedBackend::RivalSource> rivals;
  // The reference captured by each function stays valid after the return, because it names an
  // element of kRivals, which has static storage.
  for (const RivalSeed& seed : kRivals)
    rivals.push_back({seed.uid, [&seed] { return RivalFrom(seed); }});
  return rivals;
}
