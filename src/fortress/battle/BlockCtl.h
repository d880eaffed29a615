// A fortress piece in battle: hit points from its meta, its picture, the damage it deals to
// carriers that ram it, and its breaking.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Observable.h"
#include "platform/core/Task.h"
#include "platform/core/Unit.h"

namespace engine {
class Template;
}
class AbsBlockMeta;
class TeamDto;
class UnitStatus;

class BlockCtl : public engine::Component {
 public:
  // Shown where the piece breaks; optional.
  std::shared_ptr<const engine::Template> destroyEffectPrefab;

  // Sets up hit points, variables, picture and layer; completes once the picture is set.
  engine::Task<void> InitAsync(const TeamDto& teamDto, const AbsBlockMeta& blockMeta,
                               engine::Observable<engine::Unit> onInspector);

  const AbsBlockMeta* BlockMeta() const { return blockMeta_; }
  void SetBlockMeta(const AbsBlockMeta* blockMeta) { blockMeta_ = blockMeta; }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void SetupVars();
  engine::Task<void> LoadPictureAsync();
  void DestroySelf();
  void ShowDestroyEffect();

  UnitStatus* unitStatus_ = nullptr;
  const AbsBlockMeta* blockMeta_ = nullptr;
  int carrierLayer_ = -1;
};
