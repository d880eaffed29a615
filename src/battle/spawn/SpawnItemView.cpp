/*
 * Connects a spawn item to its widgets in both directions. Changes in the item's properties are
 * pushed into the icon, texts, mask and card, while a press goes to the panel's SetSelected, which
 * comes back here through IsSelected. The button therefore never changes its own look directly on
 * a press.
 */
#include "battle/spawn/SpawnItemView.h"

#include <string>

#include "battle/spawn/SpawnItemModel.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "platform/core/Ease.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/FormatMod.h"

void SpawnItemView::Bind(const SpawnItemViewBag& bag, const std::shared_ptr<SpawnItemModel>& item,
                         const std::shared_ptr<SpawnPanelModel>& panel) {
  engine::GameObject& owner = *bag.Instance;
  // The callbacks hold raw pointers to the button's parts, while the item is shared and may
  // outlive them. AddTo ends each subscription with the instance, before such a pointer could be
  // used again.
  item->UnitIcon()
      .Subscribe([icon = bag.UnitIcon](const std::shared_ptr<engine::Sprite>& sprite) {
        icon->SetSprite(sprite);
      })
      .AddTo(owner);
  item->Quantity()
      .Subscribe([text = bag.TxtQuantity](int quantity) {
        text->SetText(FormatMod::UnitProductionQuantity(quantity));
      })
      .AddTo(owner);
  item->IsActive()
      .Subscribe([mask = bag.ImgDisabledMask](bool isActive) { mask->SetActive(!isActive); })
      .AddTo(owner);
  item->IsSelected()
      .Subscribe([bag](bool isSelected) { BindSelected(bag, isSelected); })
      .AddTo(owner);
  item->Level()
      .Subscribe([text = bag.TxtLevel](int level) { text->SetText(std::to_string(level)); })
      .AddTo(owner);
  // Weak pointers keep the button from prolonging the life of the panel or item; a press after
  // either is gone does nothing.
  bag.Button->onClick.AddListener([weakPanel = std::weak_ptr<SpawnPanelModel>(panel),
                                   weakItem = std::weak_ptr<SpawnItemModel>(item)] {
    auto panel = weakPanel.lock();
    auto item = weakItem.lock();
    if (panel && item)
      panel->SetSelected(item);
  });
}

void SpawnItemView::BindSelected(const SpawnItemViewBag& bag, bool isSelected) {
  if (isSelected) {
    engine::DoScale(*bag.BGTfm, SELECTED_SCALE, DURATION_SCALE).SetEase(engine::Ease::OutElastic);
    bag.ImgBG->SetSprite(bag.SelectedBGSprite);
    return;
  }
  bag.BGTfm->SetLocalScale({NORMAL_SCALE, NORMAL_SCALE, NORMAL_SCALE});
  // Needed when the selection moves on within the 0.6 s animation: a scale-up still running would
  // carry the card from 0.9 back to 1.0.
  engine::KillTweensOf(*bag.BGTfm);
  bag.ImgBG->SetSprite(bag.NormalBGSprite);
}
