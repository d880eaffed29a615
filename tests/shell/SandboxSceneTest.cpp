/*
 * Plays the sandbox scene twice, 600 frames each in a fresh headless engine, and checks that the
 * six bodies settle on the floor and that both runs give the same report text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/GameScenes.h"
#include "shell/SandboxScene.h"

TEST(SandboxScene, BodiesComeToRestOnTheFloorAndTheRunIsRepeatable) {
  auto run = [] {
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform);
    engine::InstallAppSystems(engine);
    RegisterGameScenes(engine.scenes());
    engine::Scene& scene = engine.scenes().LoadScene(SandboxScene::SCENE_NAME);
    engine.Run(600);
    return SandboxScene::Report(scene);
  };
  std::string first = run();
  auto report = nlohmann::json::parse(first);
  // 600 frames at 60 a second are 10 s, so 500 ticks mean a fixed step of 0.02 s.
  EXPECT_EQ(report["ticks"], 500);
  EXPECT_TRUE(report["atRest"]) << first;
  EXPECT_TRUE(report["onFloor"]) << first;
  EXPECT_EQ(report["bodies"].size(), 6u);
  EXPECT_EQ(run(), first) << "the same run gives the same result";
}
