/*
 * Checks how a registry of metas is built on first access, put in order, indexed by ID and rebuilt
 * by a reset. The list and the dictionary are compared by pointer, since a change made through one
 * must show in the other. Metas taken before a reset live on through shared ownership, so a test
 * can hold an old and a new set side by side.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gamedata/MetaDto.h"
#include "gamedata/units/UnitMetas.h"

namespace {

template <class Meta>
std::vector<int> IdsOf(const std::vector<std::shared_ptr<Meta>>& metas) {
  std::vector<int> ids;
  for (const auto& meta : metas)
    ids.push_back(meta->ID());
  return ids;
}

TEST(MetaRegistryTest, UnitsAreTheOfferedKindsBySortIdAndTheDictHoldsTheSameInstances) {
  BaseUnitMetaUtil units;
  const auto& all = units.All();
  // SortID sets the order, not ID: Ninja (ID 9, sort 5) and Bomber (ID 11, sort 6) come before
  // Blocker (ID 5, sort 60).
  EXPECT_EQ(IdsOf(all), (std::vector<int>{1, 2, 3, 4, 9, 11, 5, 6}));
  EXPECT_EQ(&units.All(), &all);
  EXPECT_EQ(units.All().front(), all.front()) << "built once";

  const auto& dict = units.AllDict();
  ASSERT_EQ(dict.size(), all.size());
  for (const auto& meta : all)
    EXPECT_EQ(dict.at(meta->ID()), meta);
  for (int unimplemented : {AbsUnitMeta::ID_YETI, AbsUnitMeta::ID_HERACLES, AbsUnitMeta::ID_GOBLIN})
    EXPECT_FALSE(dict.contains(unimplemented));
}

TEST(MetaRegistryTest, DictAloneBuildsTheRegistry) {
  BaseBlockMetaUtil blocks;
  EXPECT_EQ(blocks.AllDict().size(), 17u);
  EXPECT_EQ(IdsOf(blocks.All()), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 1001, 1002, 1003,
                                                   1004, 1005, 1006, 1007, 1008}));
}

TEST(MetaRegistryTest, ResetBuildsFreshInstancesWhileOldHoldersKeepTheirs) {
  BaseUnitMetaUtil units;
  // Held by value, because a reference into the list would not outlive the reset below.
  std::shared_ptr<AbsUnitMeta> barbarian = units.All().front();
  barbarian->SetHP(99);

  units.Reset();
  const auto& fresh = units.All();
  // The old meta is still alive here, so a new one cannot reuse its address.
  EXPECT_NE(fresh.front(), barbarian);
  EXPECT_EQ(fresh.front()->HP(), 30);
  EXPECT_EQ(units.AllDict().at(1), fresh.front());
  EXPECT_EQ(barbarian->HP(), 99);
}

class TwoBarbarians : public BaseMetaUtil<AbsUnitMeta> {
 public:
  // Both factories yield ID 1, yet construction succeeds; the clash surfaces when All() builds the
  // registry.
  TwoBarbarians()
      : BaseMetaUtil({[] { return std::make_unique<BarbarianMeta>(); },
                      [] { return std::make_unique<BarbarianMeta>(); }},
                     &AbsUnitMeta::SortID) {}
};

TEST(MetaRegistryTest, TwoKindsWithOneIdFailTheBuild) {
  TwoBarbarians registry;
  try {
    registry.All();
    FAIL() << "expected an exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "two meta kinds share ID 1");
  }
}

TEST(MetaRegistryTest, SideResetGivesANewSetAndTheOldOneKeepsItsValues) {
  // The side's metas are shared state, so start from a new set.
  AllyMeta::Reset();
  std::shared_ptr<MetaDto> old = AllyMeta::Instance().MetaDto();
  old->UnitMetaUtil.All().front()->SetHP(99);
  old->CrystalMeta.HP = 1;

  AllyMeta::Reset();
  const MetaDto& current = *AllyMeta::Instance().MetaDto();
  EXPECT_NE(&current, old.get());
  EXPECT_EQ(current.CrystalMeta.HP, 800);
  EXPECT_EQ(AllyMeta::Instance().MetaDto()->UnitMetaUtil.All().front()->HP(), 30);
  EXPECT_EQ(old->UnitMetaUtil.All().front()->HP(), 99);
  EXPECT_NE(EnemyMeta::Instance().MetaDto().get(), &current);
}

}  // namespace
