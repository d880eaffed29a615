// The bomber clings to the first enemy block it touches and, after a short fuse, blows itself
// up, hurting every block and crystal around it.
#pragma once

#include <memory>
#include <vector>

#include "battle/unit/CharacterMovementCtl.h"

class BomberMeta;

class BomberMovementCtl : public CharacterMovementCtl {
 public:
  static constexpr float RADIUS = 2.0f;  // explosion radius
  static constexpr float RADIUS_FOR_INIT_CATCH = 1.0f;
  static constexpr float MAX_TIME = 0.5f;  // fuse, seconds
  static constexpr const char* ANIM_CATCH = "IsCatch";
  static constexpr int SELF_DESTRUCT_DAMAGE = 9999999;

  // Spawned where the bomber explodes; optional.
  std::shared_ptr<const engine::Template> explosionEffectPrefab;

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
             engine::GameObject* soul) override;
  void OnEnable() override;

  double endTime() const { return endTime_; }

 protected:
  int mask() const override;
  bool SetStatus() override;
  Execs GetExecs() const override;
  void Reset() override;

 private:
  // The first block among the hits, else the last crystal or mini crystal, else none.
  static engine::Collider2D* ChooseTarget(const std::vector<engine::Collider2D*>& hits);
  void ClingToNearbyBlock();
  void ActivateCatch();
  void Catch();
  void Explode();
  void SetCatching(bool catching);

  const BomberMeta* bomberMeta = nullptr;
  double endTime_ = 0.0;
  bool clingDone_ = false;
};
