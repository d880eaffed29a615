// The result judge in the real loop: a generator with two mini crystals, the enemy crystal, a
// spawn panel model and a real-time clock the test sets by hand.
#include "battle/result/BattleResultCtl.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/result/BaseVictoryCtl.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/stage/StageGenerator.h"
#include "gamedata/MetaDto.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/AdvertLayout.h"
#include "shell/AdvertisementCtl.h"
#include "shell/LabelConst.h"
#include "shell/PathConst.h"

namespace {

// Real time is whatever the test says; game time runs on at 1/60 s a frame.
class ClockPlatform : public engine::HeadlessPlatform {
 public:
  double Realtime() override { return now; }
  // Starts at 100 rather than 0, so a judge that took the clock's absolute value for battle time
  // would be noticed.
  double now = 100.0;
};

// Notes every outcome it is handed.
class RecordingVictory : public BaseVictoryCtl {
 public:
  // The star is noted before the failure is thrown, so `stars` counts attempts, not successes. As
  // this is a coroutine, the exception is kept in the task and comes out at Result().
  engine::Task<void> SaveAsync(int star) override {
    stars.push_back(star);
    if (failSave)
      throw std::runtime_error("保存に失敗しました。");
    co_return;
  }
  engine::Task<void> LoseAsync(DefeatReason reason) override {
    ++losses;
    reasons.push_back(reason);
    co_return;
  }
  std::vector<int> stars;
  int losses = 0;
  std::vector<DefeatReason> reasons;
  bool failSave = false;
};

// Size of the army on the spawn panel; killing this many leaves no unit.
constexpr int UNITS = 3;

// A complete battle in one object rather than a fixture, because the outcome table needs a new one
// for each case. The raw pointers refer to things the scene owns.
struct JudgedBattle {
  ClockPlatform platform;
  engine::Engine engine{platform};
  std::shared_ptr<RecordingVictory> victory = std::make_shared<RecordingVictory>();
  std::shared_ptr<SpawnPanelModel> panel = SpawnPanelModel::Create();
  StageGenerator* generator = nullptr;
  engine::GameObject* crystal = nullptr;
  engine::Text* time = nullptr;
  BattleResultCtl* judge = nullptr;

  // The battle becomes ready at once unless told otherwise.
  explicit JudgedBattle(bool ready = true) {
    StateObserver::Reset();
    // The advert count is static like the observer, so it would carry over from one battle to the
    // next.
    AdvertisementCtl::ResetCount();
    engine::InstallAppSystems(engine);
    // The scene's builder supplies the advertisement object that the judge is given further down,
    // so the scene has to be loaded before that lookup.
    engine.scenes().Register("Battle", [](engine::Scene& scene) { BuildAdvertisement(scene); });
    engine.scenes().LoadScene("Battle");
    // Templates come before Generate(), which builds the stage out of them.
    RegisterTemplates();
    Generate();
    panel->AddItem({EnemyMeta::Instance().MetaDto()->UnitMetaUtil.All().front(), UNITS});
    StateObserver::Instance().SetSpawnPanelModel(panel);
    crystal = &scene().CreateObject("Crystal");
    engine::GameObject& canvas = engine::CreateCanvas(scene(), "Canvas").gameObject();
    time = &engine::CreateUiNode(canvas, "TxtBattleTime").gameObject().AddComponent<engine::Text>();
    engine::GameObject& judgeObject = scene().CreateObject("BattleResultCtl");
    judge = &judgeObject.AddComponent<BattleResultCtl>();
    judge->txtBattleTime = time;
    judge->admobInterstintial = scene().Get("Advertisement").GetComponent<AdvertisementCtl>();
    judge->Init(*crystal, *generator, victory);
    // Set last, when the judge has all its parts. The clock stands at 100 here, which makes that
    // the battle's second 0 if it is ready.
    StateObserver::Instance().IsReady().SetValue(ready);
  }
  // Runs before the members are destroyed, so the static observer lets go of this battle's state
  // while the panel and the engine still exist.
  ~JudgedBattle() { StateObserver::Reset(); }

  engine::Scene& scene() { return engine.scenes().activeScene(); }
  // One frame `seconds` of real time after the battle became ready, then a judgement.
  void JudgeAt(double seconds) {
    // The clock is moved before the frame so that the frame and the judgement see the same time.
    // Result() passes on an exception from the judgement.
    platform.now = 100.0 + seconds;
    engine.RunFrame();
    judge->JudgeAsync().Result();
  }
  void DestroyMiniCrystals(int count) {
    // Destroys from the front of the list, so the next intact crystal is at index `count`. There
    // are two; at() throws for more.
    for (int i = 0; i < count; ++i)
      scene().Destroy(*generator->MiniCrystalList().at(i));
  }
  void KillUnits(int count) {
    for (int i = 0; i < count; ++i)
      panel->OnUnitDied();
  }
  bool ended() { return StateObserver::Instance().IsBattleEnd().Value(); }

 private:
  void RegisterTemplates() {
    engine::Assets& assets = engine.GetSystem<engine::Assets>();
    // The mini crystal is the one template here that gets a component, a box collider; the others
    // are bare objects.
    assets.RegisterTemplate(PathConst::MINI_CRYSTAL_PREFAB, [](engine::GameObject& root) {
      root.AddComponent<engine::BoxCollider2D>();
    });
    assets.RegisterTemplate(PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB, [](engine::GameObject&) {});
    assets.RegisterTemplate(PathConst::BLOCK_PREFAB, [](engine::GameObject&) {},
                            {LabelConst::BLOCK_PREFAB});
  }
  // Kept out of the constructor because the fatal ASSERT macros work only in functions that return
  // void.
  void Generate() {
    generator = &scene().CreateObject("Generator").AddComponent<StageGenerator>();
    Await(generator->InitAsync(std::make_shared<EnemyTeamDto>(), CraftEntity{}, nullptr));
    Await(generator->GenerateAsync(StateObserver::Instance().OnInspector().AsObservable()));
    ASSERT_EQ(generator->MiniCrystalList().size(), 2u);
  }
  void Await(engine::Task<void> task) {
    // Gives the task at most 20 frames, so a stage that never finishes fails the test instead of
    // hanging it. Result() then brings out any exception.
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i)
      engine.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
  }
};

}  // namespace

TEST(BattleResultCtl, DecidesTheOutcomeOnceAndThenStops) {
  enum class Outcome { None, Win, Lose };
  struct Case {
    const char* what;
    bool crystalDestroyed;
    int miniCrystalsDestroyed;
    bool miniCrystalDestroyedInTheTick;  // one more, just before the judgement
    int unitsDied;
    double seconds;
    Outcome outcome;
    int stars;
    // Read only for a defeat, and each defeat in the table names its own reason.
    DefeatReason reason = DefeatReason::Surrender;  // of a defeat
  };
  // A win earns one star plus one for each broken mini crystal, so 1 + 2 = 3. The overlapping
  // cases fix the priority: a destroyed crystal beats both an expired clock and a lost army, and
  // an expired clock beats a lost army. Mini crystals alone never win.
  const Case cases[] = {
      {"nothing decided yet", false, 0, false, 0, 60.0, Outcome::None, 0},
      {"crystal alone", true, 0, false, 0, 60.0, Outcome::Win, 1},
      {"crystal and both mini crystals", true, 2, false, 0, 60.0, Outcome::Win, 3},
      {"a mini crystal broken in the same tick counts", true, 1, true, 0, 60.0, Outcome::Win, 3},
      {"crystal in the tick the time runs out", true, 0, false, 0, 180.5, Outcome::Win, 1},
      {"crystal as the last unit dies", true, 0, false, UNITS, 60.0, Outcome::Win, 1},
      {"time runs out", false, 2, false, 0, 180.5, Outcome::Lose, 0, DefeatReason::TimeUp},
      {"the last unit dies with time left", false, 0, false, UNITS, 60.0, Outcome::Lose, 0,
       DefeatReason::ArmyLost},
      {"time runs out with no unit left", false, 0, false, UNITS, 180.5, Outcome::Lose, 0,
       DefeatReason::TimeUp},
      {"a unit is left", false, 0, false, UNITS - 1, 60.0, Outcome::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JudgedBattle battle;
    battle.DestroyMiniCrystals(c.miniCrystalsDestroyed);
    battle.KillUnits(c.unitsDied);
    if (c.crystalDestroyed)
      battle.scene().Destroy(*battle.crystal);
    battle.platform.now = 100.0 + c.seconds;
    battle.engine.RunFrame();
    // Destroyed after the frame, with none run before the judgement, so the judge must count a
    // crystal that broke in this very tick. Index 1 is the one the earlier destruction left.
    if (c.miniCrystalDestroyedInTheTick)
      battle.scene().Destroy(*battle.generator->MiniCrystalList().at(c.miniCrystalsDestroyed));
    battle.judge->JudgeAsync().Result();

    // Comparing whole vectors checks the number of saves as well as the stars: anything but a win
    // must leave it empty.
    const std::vector<int> stars =
        c.outcome == Outcome::Win ? std::vector<int>{c.stars} : std::vector<int>{};
    EXPECT_EQ(battle.victory->stars, stars);
    EXPECT_EQ(battle.victory->losses, c.outcome == Outcome::Lose ? 1 : 0);
    if (c.outcome == Outcome::Lose) {
      EXPECT_EQ(battle.victory->reasons, std::vector<DefeatReason>{c.reason});
    }
    EXPECT_EQ(battle.ended(), c.outcome != Outcome::None);
    EXPECT_EQ(AdvertisementCtl::count(), c.outcome != Outcome::None ? 1 : 0)
        << "one advert chance per battle";
    if (c.outcome == Outcome::None)
      continue;

    // Whatever happens after the end, the outcome stands.
    const std::string shown = battle.time->text();
    // After a defeat this would be a winning move, and the deaths below would be a losing one
    // after a win. Neither may change the result.
    if (!c.crystalDestroyed)
      battle.scene().Destroy(*battle.crystal);
    battle.KillUnits(UNITS);
    // For a battle that ended at 60 s these are 61 s and 160 s, when a running clock would show
    // other times.
    for (double later : {c.seconds + 1.0, c.seconds + 100.0})
      battle.JudgeAt(later);
    battle.judge->SurrenderAsync().Result();
    EXPECT_EQ(battle.victory->stars, stars);
    EXPECT_EQ(battle.victory->losses, c.outcome == Outcome::Lose ? 1 : 0);
    EXPECT_EQ(AdvertisementCtl::count(), 1);
    EXPECT_EQ(battle.time->text(), shown) << "the clock stops with the battle";
  }
}

TEST(BattleResultCtl, ShowsTheRealTimeLeftAndTreatsABackwardClockAsTimeUp) {
  struct Tick {
    double seconds;  // real time since the battle became ready
    const char* shown;
    bool red;
    bool lost;
  };
  // The ticks run in order on one battle, so 120 is a step back only because 170 came before it.
  // Of the 180 s, 10.5 s left shows as 0:11, so part seconds round up. At exactly 180 the display
  // reads 0:00 but the battle is not lost; at 180.5 it is.
  const Tick ticks[] = {
      {0.0, "3:00", false, false},  {169.5, "0:11", false, false},
      {170.0, "0:10", true, false},  // red from 10 s left
      {120.0, "0:00", true, false},  // the clock went back: time is up, but not yet lost
      {180.0, "0:00", true, false}, {180.5, "0:00", true, true},
  };
  JudgedBattle battle;
  for (const Tick& tick : ticks) {
    SCOPED_TRACE(tick.seconds);
    battle.JudgeAt(tick.seconds);
    EXPECT_EQ(battle.time->text(), tick.shown);
    EXPECT_EQ(battle.time->color(),
              tick.red ? BattleResultCtl::WARNING_TIME_COLOR : BattleResultCtl::TIME_COLOR);
    // Counted over the whole run, so a defeat declared too early would show at that tick.
    EXPECT_EQ(battle.victory->losses, tick.lost ? 1 : 0);
  }
}

TEST(BattleResultCtl, NeitherTheClockNorTheJudgementStartBeforeTheBattleIsReady) {
  JudgedBattle battle(false);
  battle.KillUnits(UNITS);
  battle.JudgeAt(500.0);
  EXPECT_FALSE(battle.ended());
  EXPECT_EQ(battle.time->text(), "");

  // The clock reads 600 here and 700 at the next judgement, so the battle is 100 s old. That is
  // within the time limit, so the one defeat comes from the dead army.
  StateObserver::Instance().IsReady().SetValue(true);  // at 500 s
  battle.JudgeAt(600.0);
  EXPECT_EQ(battle.judge->currentTime(), 100.0) << "counted from the moment it became ready";
  EXPECT_EQ(battle.victory->losses, 1) << "the last unit had died before";
}

TEST(BattleResultCtl, SurrenderLosesOnce) {
  JudgedBattle battle;
  battle.judge->SurrenderAsync().Result();
  battle.judge->SurrenderAsync().Result();
  // A destroyed crystal would win an open battle; after the surrender it must earn no stars.
  battle.scene().Destroy(*battle.crystal);
  battle.JudgeAt(1.0);
  EXPECT_TRUE(battle.ended());
  EXPECT_EQ(battle.victory->reasons, std::vector<DefeatReason>{DefeatReason::Surrender});
  EXPECT_TRUE(battle.victory->stars.empty());
}

TEST(BattleResultCtl, AFailedSaveReachesTheSceneAndIsNotTriedAgain) {
  JudgedBattle battle;
  battle.victory->failSave = true;
  battle.scene().Destroy(*battle.crystal);
  // The clock is still at second 0, so the destroyed crystal alone decides this judgement.
  battle.engine.RunFrame();
  EXPECT_THROW(battle.judge->JudgeAsync().Result(), std::runtime_error);
  // The battle ends even though the save failed, and that is what keeps the next judgement from
  // saving again. A second attempt would throw out of JudgeAt() and add another star entry.
  EXPECT_TRUE(battle.ended());
  battle.JudgeAt(2.0);
  EXPECT_EQ(battle.victory->stars, std::vector<int>{1}) << "one save per battle";
}
