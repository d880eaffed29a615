/*
 * Checks vector and collider arithmetic on literal values, then the unit helpers that read live
 * transforms and components. The first two tests need no engine. The last two each build a
 * headless one, place two objects in its active scene and compare the facing or aim derived from
 * where they stand.
 */
#include <gtest/gtest.h>

#include "battle/TeamDto.h"
#include "battle/unit/PhysicsMod.h"
#include "battle/unit/UnitMod.h"
#include "battle/unit/VectorMod.h"
#include "fortress/battle/BlockVars.h"
#include "fortress/battle/CrystalVars.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"

using namespace engine;

TEST(VectorModTest, SignedAndFullCircleAnglesFollowTheCrossProduct) {
  struct Case {
    Vector2 from, to;
    float withSign, full;
  };
  // The sign follows the cross product: (1,0) to (0,-1) gives 1*(-1) - 0*0 = -1, hence -90, and
  // the full-circle form adds 360 to reach 270. Opposite vectors have a zero cross product yet
  // must give +180, and a zero vector must give 0.
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90.0f, 90.0f},
      {{1, 0}, {0, -1}, -90.0f, 270.0f},
      {{1, 0}, {-1, 0}, 180.0f, 180.0f},
      {{1, 0}, {0, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(VectorMod::AngleWithSign(c.from, c.to), c.withSign, 1e-3f);
    EXPECT_NEAR(VectorMod::Angle360(c.from, c.to), c.full, 1e-3f);
  }
  // 270 is past the half circle and becomes 270 - 360 = -90, while exactly 180 stays positive.
  EXPECT_FLOAT_EQ(VectorMod::To180Euler({0, 0, 270}).z, -90.0f);
  EXPECT_FLOAT_EQ(VectorMod::To180Euler({0, 0, 180}).z, 180.0f);
  EXPECT_EQ(VectorMod::ClampPos({-20, 9, 4}, {-15.5f, 0}, {6.5f, 5}), (Vector3{-15.5f, 5, 4}));
}

TEST(PhysicsModTest, HalfColliderStartsAtTheOffsetAndExtendsTowardTheDirection) {
  // The centre lies half the length 2.0 away from the given offset: 0.1 - 1.0 = -0.9 to the left,
  // 0.1 + 1.0 = 1.1 to the right. Height and vertical offset pass through unchanged.
  const auto left = PhysicsMod::GetHalfCollider({2.0f, {0.5f, 1.0f}, {0.1f, 0.5f}, -1.0f});
  EXPECT_EQ(left.Size, (Vector2{2.0f, 1.0f}));
  EXPECT_EQ(left.Offset, (Vector2{-0.9f, 0.5f}));
  EXPECT_EQ(PhysicsMod::GetHalfCollider({2.0f, {0.5f, 1.0f}, {0.1f, 0.5f}, 1.0f}).Offset,
            (Vector2{1.1f, 0.5f}));
}

TEST(UnitModTest, FacingAndKnockSidesDependOnWhereTheOtherStands) {
  HeadlessPlatform platform;
  Engine engine{platform};
  Scene& scene = engine.scenes().activeScene();
  TeamValues v;
  v.direction = {-1.0f, 0.0f};
  StoredTeamDto ally(v);
  GameObject& self = scene.CreateObject("Self");
  GameObject& other = scene.CreateObject("Other");

  for (float x : {-2.0f, 2.0f}) {
    other.transform().SetPosition({x, 0, 0});
    UnitMod::SetAttackDirection(self.transform(), other.transform(), ally);
    EXPECT_FLOAT_EQ(self.transform().localScale().x, x < 0 ? 1.0f : -1.0f);
    EXPECT_FLOAT_EQ(UnitMod::GetScaleCoef({0, 0, 0}, {x, 0, 0}, ally.Scale()), x < 0 ? 1 : -1);
  }
  other.transform().SetPosition({0, 0, 0});
  UnitMod::SetAttackDirection(self.transform(), other.transform(), ally);
  EXPECT_FLOAT_EQ(self.transform().localScale().x, 1.0f) << "level: the side's own facing";
  EXPECT_FLOAT_EQ(UnitMod::GetScaleCoef({0, 0, 0}, {0, 0, 0}, ally.Scale()), ally.Scale().x);
}

TEST(UnitModTest, WeaponsAimAtTheCentreButAtACrystalOnTheShootersLevel) {
  HeadlessPlatform platform;
  Engine engine{platform};
  InstallCoreSystems(engine);
  Scene& scene = engine.scenes().activeScene();
  GameObject& shooter = scene.CreateObject("Shooter");
  shooter.transform().SetPosition({0, 3, 0});
  auto& shooterVars = shooter.AddComponent<BlockVars>();
  GameObject& crystal = scene.CreateObject("Crystal");
  crystal.transform().SetPosition({-4, 0, 0});
  crystal.AddComponent<BoxCollider2D>().SetSize({1, 4});
  auto& crystalVars = crystal.AddComponent<CrystalVars>();
  crystalVars.Setup();

  // A straight aim from (0,3) to (-4,0) would be (-0.8,-0.6). A crystal is aimed at on the
  // shooter's own height instead, which leaves a purely horizontal direction.
  const Vector3 toCrystal = UnitMod::GetWeaponMovementDirection(shooterVars, {0, 3, 0}, crystalVars,
                                                                crystal.transform().position());
  EXPECT_NEAR(toCrystal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(toCrystal.y, 0.0f, 1e-5f);

  // With the block as target its position counts: the difference (4,3) has length 5, giving
  // (0.8,0.6).
  const Vector3 toBlock = UnitMod::GetWeaponMovementDirection(crystalVars, {-4, 0, 0}, shooterVars,
                                                              shooter.transform().position());
  EXPECT_NEAR(toBlock.x, 0.8f, 1e-5f);
  EXPECT_NEAR(toBlock.y, 0.6f, 1e-5f);
}
