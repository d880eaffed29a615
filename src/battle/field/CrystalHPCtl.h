// Shows the hit points of the defender's crystal and first two mini crystals as image fills.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Disposable.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class UnitStatus;

class CrystalHPCtl : public engine::Component {
 public:
  CrystalHPCtl(engine::Image& imgMainCrystalHP, engine::Image& imgMiniCrystalHP1,
               engine::Image& imgMiniCrystalHP2);

  // Throws std::invalid_argument with fewer than two mini crystals or a holder missing.
  void Init(engine::GameObject& crystal, const std::vector<engine::GameObject*>& miniCrystals);

 private:
  void Bind(engine::GameObject* holder, engine::Image& image);

  engine::Image& imgMainCrystalHP_;
  engine::Image& imgMiniCrystalHP1_;
  engine::Image& imgMiniCrystalHP2_;
  engine::CompositeDisposable subscriptions_;
};
