/*
 * Exercises the spawn panel's model without an engine: selection, launch quantities, the count of
 * units still alive, and the list of produced kinds it is filled from. The fixture subscribes to
 * the selection before adding items and records what is published, so tests can compare the
 * sequence and identity of selections. Taking a unit lowers an item's quantity, whereas a reported
 * death lowers the remaining count; the two numbers move independently.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/spawn/UnitProductionList.h"
#include "gamedata/units/UnitMetas.h"

namespace {

using SelectedItemPtr = SpawnPanelModel::SelectedItemPtr;

// A panel of barbarians ×3, cannons ×0 and giants ×12, watched from the start.
class SpawnPanelModelTest : public ::testing::Test {
 protected:
  // Subscribing delivers the current value at once, which is null while the panel is empty. The
  // null check keeps that out of the record, so published_[0] is the selection made by adding the
  // barbarian.
  void SetUp() override {
    subscription_ = model_->SelectedItem().Subscribe([this](const SelectedItemPtr& selected) {
      if (selected)
        published_.push_back(selected);
    });
    barbarian_ = model_->AddItem({barbarianMeta_, 3});
    cannon_ = model_->AddItem({std::make_shared<CannonMeta>(), 0});
    giant_ = model_->AddItem({std::make_shared<GiantMeta>(), 12});
  }
  // The callback captures the fixture, so the subscription ends before the fixture's members go
  // away.
  void TearDown() override { subscription_.Dispose(); }

  std::shared_ptr<AbsUnitMeta> barbarianMeta_ = std::make_shared<BarbarianMeta>();
  std::shared_ptr<SpawnPanelModel> model_ = SpawnPanelModel::Create();
  std::shared_ptr<SpawnItemModel> barbarian_, cannon_, giant_;
  std::vector<SelectedItemPtr> published_;
  engine::Disposable subscription_;
};

// 3 + 0 + 12 gives 15. A single recorded publication shows that adding the cannons and giants did
// not disturb the first selection.
TEST_F(SpawnPanelModelTest, TheFirstItemIsSelectedAndEveryQuantityCountsAsRemaining) {
  EXPECT_EQ(model_->UnitRemainingCount(), 15);
  ASSERT_EQ(published_.size(), 1u);
  EXPECT_EQ(published_[0]->UnitMeta, barbarianMeta_);
  EXPECT_TRUE(published_[0]->HasQuantity);
  EXPECT_EQ(model_->SelectedItemModel(), barbarian_);
  EXPECT_TRUE(barbarian_->IsSelected().Value());
  EXPECT_FALSE(giant_->IsSelected().Value());

  EXPECT_TRUE(barbarian_->IsActive().Value());
  EXPECT_FALSE(cannon_->IsActive().Value()) << "a kind produced with 0 is greyed out";

  // Starts out null and is filled during Subscribe itself, since nothing is selected between that
  // call and the check.
  SelectedItemPtr late;
  engine::Disposable catapult =
      model_->SelectedItem().Subscribe([&](const SelectedItemPtr& s) { late = s; });
  EXPECT_EQ(late, published_[0]) << "a later subscriber gets the current selection at once";
  catapult.Dispose();
}

TEST_F(SpawnPanelModelTest, EverySelectionPublishesANewObjectAndMovesTheSelectedFlag) {
  model_->SetSelected(cannon_);
  model_->SetSelected(cannon_);
  model_->SetSelected(giant_);

  // One publication from adding the barbarian, two for the cannon and one for the giant.
  ASSERT_EQ(published_.size(), 4u);
  EXPECT_FALSE(published_[1]->HasQuantity) << "an exhausted kind can be selected";
  // Compares pointers: both objects describe the cannon, but a repeated selection has to produce a
  // distinct one so that subscribers are notified again.
  EXPECT_NE(published_[1], published_[2]) << "selecting again publishes again";
  EXPECT_EQ(published_[2]->UnitMeta, cannon_->UnitMeta());
  EXPECT_EQ(published_[3]->UnitMeta, giant_->UnitMeta());
  EXPECT_FALSE(barbarian_->IsSelected().Value());
  EXPECT_FALSE(cannon_->IsSelected().Value());
  EXPECT_TRUE(giant_->IsSelected().Value());
  EXPECT_EQ(model_->SelectedItemModel(), giant_);

  // Clears the flag on the selected item, here the giant, without another item being chosen.
  model_->ResetLastSelected();
  EXPECT_FALSE(giant_->IsSelected().Value());
}

TEST_F(SpawnPanelModelTest, LaunchesUseUpTheSelectedKindAndNeverGoBelowZero) {
  // Records what a button's text would show, beginning with the 3 delivered on subscribing.
  std::vector<int> shown;
  engine::Disposable text = barbarian_->Quantity().Subscribe([&](int q) { shown.push_back(q); });

  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(model_->TakeSelected());
  EXPECT_FALSE(model_->TakeSelected()) << "nothing left to launch";
  EXPECT_FALSE(barbarian_->TakeOne());

  // Four entries: the starting 3 and one for each successful take. The two refused takes publish
  // nothing.
  EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(barbarian_->IsActive().Value());
  EXPECT_EQ(model_->UnitRemainingCount(), 15) << "a launched unit is still alive";

  // The cannon starts at 0, so the first take is refused already and must not push the quantity to
  // -1.
  model_->SetSelected(cannon_);
  EXPECT_FALSE(model_->TakeSelected());
  EXPECT_EQ(cannon_->Quantity().Value(), 0);
  text.Dispose();
}

// Twenty deaths against a count of 15: the last five must leave it at 0.
TEST_F(SpawnPanelModelTest, DeathsLowerTheRemainingCountDownToZero) {
  for (int i = 0; i < 20; ++i)
    model_->OnUnitDied();
  EXPECT_EQ(model_->UnitRemainingCount(), 0);
}

TEST(SpawnPanelModel, AnEmptyPanelHasNoSelectionAndNothingRemaining) {
  std::shared_ptr<SpawnPanelModel> model = SpawnPanelModel::Create();
  EXPECT_EQ(model->SelectedItem().Value(), nullptr);
  EXPECT_EQ(model->SelectedItemModel(), nullptr);
  EXPECT_EQ(model->UnitRemainingCount(), 0);
  EXPECT_FALSE(model->TakeSelected());
  // With nothing selected this must do nothing rather than dereference a null selection.
  model->ResetLastSelected();
}

// The clamp happens on adding, so the -4 neither shows as a quantity nor lowers the remaining
// count.
TEST(SpawnPanelModel, ANegativeStoredQuantityCountsAsNone) {
  std::shared_ptr<SpawnPanelModel> model = SpawnPanelModel::Create();
  auto item = model->AddItem({std::make_shared<BarbarianMeta>(), -4});
  EXPECT_EQ(item->Quantity().Value(), 0);
  EXPECT_EQ(model->UnitRemainingCount(), 0);
}

// The observer is shared by the whole process, so it is reset on both sides to keep this model
// from leaking into other tests.
TEST(SpawnPanelModel, IsPublishedOnTheBattleState) {
  StateObserver::Reset();
  std::shared_ptr<SpawnPanelModel> model = SpawnPanelModel::Create();
  StateObserver::Instance().SetSpawnPanelModel(model);
  EXPECT_EQ(StateObserver::Instance().SpawnPanelModel(), model);
  StateObserver::Reset();
}

// Barbarian, ninja and bomber come out in that order although the production is written bomber
// first. The ninja's quantity of 0 does not exclude it; a kind is left out when it is unregistered
// or has no production entry.
TEST(UnitProductionList, TakesTheProducedKindsInRegistryOrder) {
  BaseUnitMetaUtil registry;
  UnitProductionDictEntity production{
      {AbsUnitMeta::ID_BOMBER, {AbsUnitMeta::ID_BOMBER, 2}},
      {AbsUnitMeta::ID_BARBARIAN, {AbsUnitMeta::ID_BARBARIAN, 5}},
      {AbsUnitMeta::ID_NINJA, {AbsUnitMeta::ID_NINJA, 0}},
      {AbsUnitMeta::ID_GOBLIN, {AbsUnitMeta::ID_GOBLIN, 9}},
  };

  std::vector<UnitProductionDto> list = BuildUnitProductionList(registry.All(), production);

  std::vector<std::pair<int, int>> idAndQuantity;
  for (const UnitProductionDto& dto : list)
    idAndQuantity.emplace_back(dto.UnitMeta->ID(), dto.Quantity);
  // Ninja sorts before bomber; goblin is not registered and so not offered.
  EXPECT_EQ(idAndQuantity, (std::vector<std::pair<int, int>>{{AbsUnitMeta::ID_BARBARIAN, 5},
                                                             {AbsUnitMeta::ID_NINJA, 0},
                                                             {AbsUnitMeta::ID_BOMBER, 2}}));
  // The entry shares the registry's own meta object instead of holding an equal copy.
  EXPECT_EQ(list[0].UnitMeta, registry.AllDict().at(AbsUnitMeta::ID_BARBARIAN));
  EXPECT_TRUE(BuildUnitProductionList(registry.All(), {}).empty());
}

}  // namespace
