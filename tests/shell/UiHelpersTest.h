// A headless engine with the UI system and a 1280x720 canvas, for the UI helpers' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

struct UiHelpersFixture : ::testing::Test {
  explicit UiHelpersFixture(double frameSeconds = engine::HeadlessPlatform::kFrameSeconds)
      : platform(frameSeconds), engine(platform) {
    engine::InstallCoreSystems(engine);
    engine.AddSystem<engine::UiSystem>(engine);
    canvas.AddComponent<engine::Canvas>();
  }

  engine::Scene& scene() { return engine.scenes().activeScene(); }

  // A node centred at `position` (canvas units from the parent's centre) with a plain image
  // that the pointer can hit.
  engine::GameObject& Node(const std::string& name, engine::GameObject& parent,
                           engine::Vector2 size, engine::Vector2 position = {}) {
    engine::GameObject& node = scene().CreateObject(name, &parent);
    auto& rect = node.AddComponent<engine::RectTransform>();
    rect.SetAnchorsPoint({0.5f, 0.5f}, size, position);
    node.AddComponent<engine::Image>();
    return node;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }
  // Seconds of game time so far.
  double Now() { return engine.time().time(); }

  engine::HeadlessPlatform platform;
  engine::Engine engine;
  engine::GameObject& canvas = scene().CreateObject("Canvas");
};
