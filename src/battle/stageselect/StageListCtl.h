// The carousel of stage cards: one card per stage of the stage list, the chosen stage centred,
// and the OK button that saves the centred stage and opens the stage battle.
#pragma once

#include <memory>
#include <vector>

#include "battle/stageselect/StageItemModel.h"
#include "gamedata/StageSettingSO.h"
#include "platform/core/Component.h"
#include "platform/core/Sprite.h"
#include "platform/core/Task.h"
#include "storage/entity/StageRewardEntity.h"
#include "storage/repo/ClearDataDictRepo.h"

class SceneTransitionManager;
class ScrollSnap;

namespace engine {
class Button;
class RectTransform;
class Template;
}  // namespace engine

class StageListCtl : public engine::Component {
 public:
  // Set by the layout.
  SceneTransitionManager* sceneTransitionManager = nullptr;
  ScrollSnap* scrollSnap = nullptr;
  std::shared_ptr<engine::Template> ItemStageTfm;  // the card
  engine::RectTransform* content = nullptr;        // the carousel's content
  engine::Button* btnOk = nullptr;
  std::shared_ptr<engine::Sprite> unstarSprite;
  StageSettingSO stageSettingSO;

  // In list order.
  std::vector<std::shared_ptr<StageItemModel>> models;

  // The OK button is usable exactly when the card at `index` can be selected.
  void IndexChangedHandler(int index);

  // Throws std::logic_error naming a member the layout left unset.
  void Awake() override;

 private:
  struct Records {
    ClearDataDict clearData;
    StageRewardEntity rewards;
  };

  void RequireLayout() const;
  void BuildCards(const Records& records);
  void AddCard(const StagePrefsDto& stage, const Records& records, bool canSelect);
  void StartCarousel(const StagePrefsDto& chosen);
  int IndexOf(const StagePrefsDto& stage) const;
  bool CanSelectAt(int index) const;
  void OnOk();
  engine::Task<void> LoadThumbnailAsync(std::shared_ptr<StageItemModel> model);
};
