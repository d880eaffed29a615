/*
 * Checks bullet carriers: their defaults, what a level row may change, and the errors for unit ids
 * without bullet or catapult values.
 */
#include <gtest/gtest.h>

#include "gamedata/bullets/BulletMetas.h"
#include "gamedata/catapults/CatapultMetas.h"

namespace {

TEST(BulletMetaTest, PlainCarrierHasTheBaseDefaults) {
  BaseBulletMeta plain;
  EXPECT_EQ(plain.BulletType(), BulletType::Default);
  EXPECT_EQ(plain.HP(), 0);
  EXPECT_EQ(plain.Power(), 0);
  EXPECT_FLOAT_EQ(plain.LifeTime(), 1.8f);
  EXPECT_FLOAT_EQ(plain.LifeTimeForFly(), 0.25f);
  EXPECT_FLOAT_EQ(plain.SpeedMagnitudeForAttack(), 7);
  EXPECT_FALSE(plain.IsPiercing());
  EXPECT_FLOAT_EQ(plain.UnitBulletInScaleCOEF(), 0.8f);
}

// The second copy is the telling one: a plain row differs from the giant in HP, piercing and type,
// so copying more than Power would turn 50 into 0 and Thorn into Default.
TEST(BulletMetaTest, LevelRowTakesOnlyThePower) {
  GiantBulletMeta giant;
  GiantBulletMeta row;
  row.SetPower(80);
  BaseBulletMeta plainRow;  // HP 0, not piercing, default look
  plainRow.SetPower(90);

  giant.CopyLevelValuesFrom(row);
  EXPECT_EQ(giant.Power(), 80);
  giant.CopyLevelValuesFrom(plainRow);
  EXPECT_EQ(giant.Power(), 90);
  EXPECT_EQ(giant.HP(), 50);
  EXPECT_TRUE(giant.IsPiercing());
  EXPECT_EQ(giant.BulletType(), BulletType::Thorn);
}

TEST(BulletMetaTest, UnknownUnitIdIsNamed) {
  EXPECT_THROW(BulletValuesOf(12), std::out_of_range);
  // Caught by hand because EXPECT_THROW cannot check the message.
  try {
    CatapultValuesOf(0);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "no catapult for unit ID 0");
  }
}

}  // namespace
