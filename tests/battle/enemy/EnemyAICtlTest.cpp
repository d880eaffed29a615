// The enemy catapult's script in the real loop: poses taken smoothly and exactly, commands
// cycled the frame a pose is reached, and nothing moved outside the battle.
#include "battle/enemy/EnemyAICtl.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/catapult/CtpCrossControlPanelCtl.h"
#include "battle/spawn/SpawnPanelCtl.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// The floor is not at 0, so a height measured from the origin and not from the walls would miss
// it.
constexpr float FLOOR = 1.0f;
constexpr float CEILING = 9.0f;
constexpr engine::Vector3 START{-14.0f, 5.0f, 0.0f};

// An enemy catapult between a floor and a ceiling, its nose level, halfway up.
class EnemyAIScene : public ::testing::Test {
 protected:
  EnemyAIScene() {
    StateObserver::Reset();
    engine::InstallAppSystems(engine_);
    engine::GameObject& top = scene().CreateObject("wall_top");
    top.transform().SetPosition({0, CEILING, 0});
    engine::GameObject& bottom = scene().CreateObject("wall_bottom");
    bottom.transform().SetPosition({0, FLOOR, 0});
    // Only fills the range's first parameter; the catapult that the script moves is created
    // further down.
    engine::GameObject& playerCatapult = scene().CreateObject("ctp");
    engine::GameObject& heights = scene().CreateObject("CtpCrossControlPanel");
    auto& range = heights.AddComponent<CtpCrossControlPanelCtl>(
        playerCatapult.transform(), top.transform(), bottom.transform());
    engine::GameObject& content = scene().CreateObject("Content");
    auto& panel = scene()
                      .CreateObject("SpawnPanel")
                      .AddComponent<SpawnPanelCtl>(content.transform(), nullptr, nullptr);

    catapult_ = &scene().CreateObject("EnemyCatapult");
    catapult_->transform().SetPosition(START);
    nose_ = &scene().CreateObject("Nose", catapult_);
    // Created last because it is handed the catapult, the nose, the panel and the height range.
    ai_ = &scene().CreateObject("EnemyAI").AddComponent<EnemyAICtl>(
        catapult_->transform(), nose_->transform(), panel, range);
  }
  ~EnemyAIScene() override { StateObserver::Reset(); }

  engine::Scene& scene() { return engine_.scenes().activeScene(); }
  engine::Vector3 Position() const { return catapult_->transform().position(); }
  float Angle() const { return nose_->transform().rotationZ(); }
  // The front command is the one being served. It makes way for the next when its pose is reached,
  // so a new id here marks that moment.
  int FrontId() const { return ai_->commands().front().UnitMetaId; }

  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::GameObject* catapult_ = nullptr;
  engine::GameObject* nose_ = nullptr;
  EnemyAICtl* ai_ = nullptr;
};

}  // namespace

TEST_F(EnemyAIScene, AlternatesBetweenTheScriptsPosesWithoutPausing) {
  struct Pose {
    float y;
    float angle;
  };
  StateObserver::Instance().IsReady().SetValue(true);
  // One frame with the battle ready, before the script is looked at.
  engine_.RunFrame();
  ASSERT_EQ(ai_->commands().size(), 2u) << "the default script";

  // Each time the front command changes, the pose of the one just served has been reached.
  std::vector<Pose> reached;
  // Watching the id works because the two default commands are of different kinds; with equal ids
  // a change would go unseen.
  int servedId = FrontId();
  // Ends at the fourth pose; 600 frames only keep a catapult that never arrives from looping
  // forever.
  for (int frame = 0; frame < 600 && reached.size() < 4; ++frame) {
    engine_.RunFrame();
    EXPECT_EQ(Position().x, START.x) << "the catapult only moves up and down";
    EXPECT_GE(Position().y, FLOOR - 1e-4f);
    EXPECT_LE(Position().y, CEILING + 1e-4f);
    if (FrontId() != servedId) {
      // Taken in the very frame of the change, before the next command can move anything.
      reached.push_back({Position().y, Angle()});
      servedId = FrontId();
      engine::Vector3 reachedAt = Position();
      // An extra frame outside the loop's count: the height must already differ, so there is no
      // pause at a pose.
      engine_.RunFrame();
      EXPECT_NE(Position().y, reachedAt.y) << "the next command starts on the next frame";
    }
  }
  // Two full rounds, which shows that served commands come back in the same order.
  const Pose expected[] = {{FLOOR, 0.0f}, {CEILING, -90.0f}, {FLOOR, 0.0f}, {CEILING, -90.0f}};
  // Stops here if too few poses were reached.
  ASSERT_EQ(reached.size(), std::size(expected));
  for (std::size_t i = 0; i < reached.size(); ++i) {
    SCOPED_TRACE(i);
    // Compared without tolerance on purpose: smooth movement alone would end close to the height,
    // not on it.
    EXPECT_EQ(reached[i].y, expected[i].y) << "snapped onto the height";
    EXPECT_EQ(reached[i].angle, expected[i].angle) << "snapped onto the angle";
  }
}

TEST_F(EnemyAIScene, HoldsStillOutsideTheBattle) {
  struct Case {
    const char* what;
    bool ready;
    bool ended;
  };
  // In the second case the battle is both ready and ended, so the end has to win.
  const Case cases[] = {
      {"before the battle is ready", false, false},
      {"after the battle ended", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same AI lives through both cases, so it has to follow the state set after this reset and
    // not one it saw earlier.
    StateObserver::Reset();
    StateObserver::Instance().IsReady().SetValue(c.ready);
    StateObserver::Instance().IsBattleEnd().SetValue(c.ended);
    // 30 degrees is neither of the default script's angles (0 and -90), so a step towards either
    // would show.
    nose_->transform().SetRotationZ(30.0f);
    for (int frame = 0; frame < 30; ++frame)
      engine_.RunFrame();
    EXPECT_EQ(Position(), START);
    EXPECT_EQ(Angle(), 30.0f);
    // The script has not moved on either: its first command is still in front.
    EXPECT_EQ(FrontId(), AbsUnitMeta::ID_BARBARIAN);
  }
}

TEST_F(EnemyAIScene, RefusesAScriptWithAKindTheEnemyLacks) {
  // The first command is valid, so the refusal can only come from the second, whose id 4242
  // belongs to no kind the enemy has.
  ai_->orgCommands = {{AbsUnitMeta::ID_BARBARIAN, 0.0f, 0.0f}, {4242, 0.0f, 1.0f}};
  EXPECT_THROW(ai_->SetCommands(), std::invalid_argument);
}
