/*
 * Checks how an orthographic camera converts between screen, viewport and world, which camera
 * counts as the main one, and the world bounds of a drawn sprite. The camera cases start from a
 * 1280 by 720 screen and a camera at (2, 1, -10). A new screen size reaches the camera through a
 * frame, so a case that resizes the platform runs one before it measures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// Declaration order matters: the engine takes the platform, the scene comes from the engine, and
// MakeCamera uses the scene while the fixture is still being built.
struct CameraFixture : ::testing::Test {
  HeadlessPlatform platform{HeadlessPlatform::kFrameSeconds, 1280, 720};
  Engine engine{platform};
  Scene& scene = engine.scenes().activeScene();
  Camera& camera = MakeCamera("Main Camera", {2.0f, 1.0f, -10.0f});

  CameraFixture() { engine.RunFrame(); }  // the platform hands over the screen size

  Camera& MakeCamera(std::string name, Vector3 at, const char* tag = "MainCamera") {
    GameObject& go = scene.CreateObject(std::move(name));
    go.SetTag(tag);
    go.transform().SetPosition(at);
    return go.AddComponent<Camera>();
  }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

}  // namespace

TEST_F(CameraFixture, ScreenCornersMapToTheViewRectAndPointsRoundTrip) {
  // Half the height is 5 units, so half the width is 5 * 1280 / 720 = 8.89, and the view spans x
  // from -6.89 to 10.89 and y from -4 to 6.
  const float halfWidth = 5.0f * 1280.0f / 720.0f;
  Rect view = camera.viewRect();
  EXPECT_NEAR(view.x, 2.0f - halfWidth, 1e-4f);
  EXPECT_NEAR(view.y, -4.0f, 1e-4f);
  EXPECT_NEAR(view.width, 2.0f * halfWidth, 1e-4f);
  EXPECT_NEAR(view.height, 10.0f, 1e-4f);

  // The z of a screen or viewport point is its distance in front of the camera: 10 from z = -10
  // lands on z = 0, and 0 stays in the camera's own plane.
  ExpectNear(camera.ScreenToWorldPoint({0.0f, 0.0f, 10.0f}), {view.x, view.y, 0.0f});
  ExpectNear(camera.ScreenToWorldPoint({1280.0f, 720.0f, 10.0f}), {view.xMax(), view.yMax(), 0.0f});
  ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 0.0f}), {2.0f, 1.0f, -10.0f});
  ExpectNear(camera.WorldToViewportPoint({view.xMax(), view.y, 0.0f}), {1.0f, 0.0f, 10.0f});

  for (Vector3 world : {Vector3{-15.5f, -3.0f, 0.0f}, Vector3{6.5f, 2.25f, 1.0f}}) {
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world);
    ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(world)), world);
  }
}

TEST_F(CameraFixture, SizeAndScreenShapeTheView) {
  auto pixelsPerUnit = [&] {
    return camera.WorldToScreenPoint({3.0f, 1.0f, 0.0f}).x -
           camera.WorldToScreenPoint({2.0f, 1.0f, 0.0f}).x;
  };
  // 720 pixels over 10 units of height give 72 a unit; at size 10 they cover 20 units and give 36.
  EXPECT_NEAR(pixelsPerUnit(), 72.0f, 1e-3f);
  camera.SetOrthographicSize(10.0f);
  EXPECT_NEAR(pixelsPerUnit(), 36.0f, 1e-3f) << "a larger size zooms out";
  EXPECT_NEAR(camera.viewRect().height, 20.0f, 1e-4f);

  platform.SetScreenSize(600, 800);
  engine.RunFrame();
  EXPECT_NEAR(camera.aspect(), 0.75f, 1e-6f);
  EXPECT_NEAR(camera.viewRect().width, 15.0f, 1e-4f);
  ExpectNear(camera.ScreenToWorldPoint({300.0f, 400.0f, 10.0f}), {2.0f, 1.0f, 0.0f});
}

TEST_F(CameraFixture, MainIsTheFirstUsableCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), &camera);
  Camera& spare = MakeCamera("Spare", {}, "MainCamera");
  MakeCamera("Minimap", {}, "Untagged");
  EXPECT_EQ(Camera::main(), &camera) << "the first of two";
  camera.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &spare);
  spare.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  camera.SetEnabled(true);
  // The spare's object is still inactive, so no candidate is left. The next frame frees this
  // camera, and `camera` must not be used after it.
  scene.Destroy(camera.gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "an object being destroyed no longer counts";
  engine.RunFrame();
  spare.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &spare) << "once the first is gone";
}

TEST(SpriteRenderer, BoundsFollowPivotScaleRotationAndFlip) {
  HeadlessPlatform platform;
  Engine engine(platform);
  GameObject& go = engine.scenes().activeScene().CreateObject("Block");
  auto sprite =
      std::make_shared<Sprite>(Sprite::Filled("block", 200, 100, Sprite::Pack(255, 0, 0)));
  EXPECT_EQ(sprite->worldSize(), (Vector2{2.0f, 1.0f}));
  auto& renderer = go.AddComponent<SpriteRenderer>();
  go.transform().SetPosition({3.0f, 4.0f, 0.0f});
  EXPECT_EQ(renderer.bounds(), (Rect{3.0f, 4.0f, 0.0f, 0.0f})) << "no sprite";

  renderer.SetSprite(sprite);
  go.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  // The sprite's 2 by 1 units become 4 by 1; around a centred pivot they start at 3 - 2 = 1 and 4
  // - 0.5 = 3.5.
  EXPECT_EQ(renderer.bounds(), (Rect{1.0f, 3.5f, 4.0f, 1.0f}));

  // The renderer shares this Sprite, so the new pivot shows without setting it again.
  sprite->pivot = {0.0f, 0.0f};
  EXPECT_EQ(renderer.bounds(), (Rect{3.0f, 4.0f, 4.0f, 1.0f}));
  renderer.SetFlipX(true);
  EXPECT_EQ(renderer.bounds(), (Rect{-1.0f, 4.0f, 4.0f, 1.0f})) << "mirrored about the pivot";

  renderer.SetFlipX(false);
  sprite->pivot = {0.5f, 0.5f};
  go.transform().SetLocalRotationZ(90.0f);
  Rect turned = renderer.bounds();
  EXPECT_NEAR(turned.width, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.height, 4.0f, 1e-5f);
  EXPECT_NEAR(turned.center().x, 3.0f, 1e-5f);
}
