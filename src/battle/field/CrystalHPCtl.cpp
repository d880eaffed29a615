/*
 * Init pairs three images with three hit point holders, and Bind subscribes each image to its
 * holder, so later HP notices reach the fill without any per-frame work.
 */
#include "battle/field/CrystalHPCtl.h"

#include <stdexcept>

#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

CrystalHPCtl::CrystalHPCtl(engine::Image& imgMainCrystalHP, engine::Image& imgMiniCrystalHP1,
                           engine::Image& imgMiniCrystalHP2)
    : imgMainCrystalHP_(imgMainCrystalHP),
      imgMiniCrystalHP1_(imgMiniCrystalHP1),
      imgMiniCrystalHP2_(imgMiniCrystalHP2) {}

void CrystalHPCtl::Init(engine::GameObject& crystal,
                        const std::vector<engine::GameObject*>& miniCrystals) {
  if (miniCrystals.size() < 2)
    throw std::invalid_argument("ミニクリスタルが足りません。");
  Bind(&crystal, imgMainCrystalHP_);
  Bind(miniCrystals[0], imgMiniCrystalHP1_);
  Bind(miniCrystals[1], imgMiniCrystalHP2_);
}

void CrystalHPCtl::Bind(engine::GameObject* holder, engine::Image& image) {
  UnitStatus* status = holder ? holder->GetComponent<UnitStatus>() : nullptr;
  if (!status)
    throw std::invalid_argument("UnitStatusがありません。");
  // The notice's own value is ignored because the fill needs the rate, not the points. The
  // callback keeps plain pointers, so status and image must outlive the subscription.
  subscriptions_.Add(
      status->HP().Subscribe([status, &image](int) { image.SetFillAmount(status->HPRate()); }));
}
