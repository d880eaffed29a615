/*
 * Lays out the stage selection field in a headless scene and checks where its walls, crystal and
 * floor end up. The camera is created and one frame is run before the wall distance is read and
 * the layout started, and the expected positions are then derived from that distance.
 */
#include "battle/stageselect/StageSelectField.h"

#include <gtest/gtest.h>

#include "battle/StateObserver.h"
#include "battle/field/FieldInitializer.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/CrystalVars.h"
#include "gamedata/MetaDto.h"
#include "platform/EngineSetup.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

TEST(StageSelectField, LaysOutThePlayersSideToTheViewWithTheRealCrystalAtItsWall) {
  HeadlessPlatform platform;
  Engine engine{platform};
  InstallAppSystems(engine);
  Scene& scene = engine.scenes().activeScene();
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
  camera.AddComponent<Camera>();
  engine.RunFrame();

  const float distance = StageSelectField::DefenceWallDistance();
  Task<void> layout = StageSelectField::ExecAsync(scene);
  // Ten frames are the limit, so a layout that stalls fails at the assertion below instead of
  // looping forever.
  for (int i = 0; i < 10 && !layout.IsCompleted(); ++i)
    engine.RunFrame();
  ASSERT_TRUE(layout.IsCompleted());
  layout.Result();

  EXPECT_FLOAT_EQ(scene.Get("Backgrounds/walls/wall_right").transform().position().x, distance);
  EXPECT_FLOAT_EQ(scene.Get("Backgrounds/walls/wall_left").transform().position().x,
                  -FieldInitializer::OFFENCE_WALL_POS_X);
  const GameObject& crystal = scene.Get(std::string(StageSelectField::NAME) + "/Crystal");
  // The crystal's centre lies half a unit inside the right wall: with the wall at 9 it would be at
  // 8.5.
  EXPECT_FLOAT_EQ(crystal.transform().position().x, distance - 0.5f);
  EXPECT_FLOAT_EQ(crystal.transform().position().y, StageSelectField::GROUND_TOP);
  EXPECT_NE(crystal.GetComponent<SpriteRenderer>()->sprite(), nullptr);
  EXPECT_EQ(crystal.GetComponent<UnitStatus>()->HP().Value(),
            AllyMeta::Instance().MetaDto()->CrystalMeta.HP);
  // The rectangle's y is its lower edge, so y plus height is the surface that has to meet
  // GROUND_TOP.
  const Rect ground =
      scene.Get("Backgrounds/walls/wall_bottom").GetComponent<SpriteRenderer>()->bounds();
  EXPECT_LE(ground.x, -distance);
  EXPECT_GE(ground.x + ground.width, distance) << "the floor crosses the whole view";
  EXPECT_NEAR(ground.y + ground.height, StageSelectField::GROUND_TOP, 0.02f);
}
