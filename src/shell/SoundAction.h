// The battle's sound effects: one call per event, each playing its clip once on the shared
// player, over whatever already plays.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}
class ClipLibrary;

class SoundAction : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static constexpr std::string_view KEY_HIT_GEL = "hitGel";

  SoundAction(engine::AudioSource& audioSource, const ClipLibrary& clips);

  // Null until the sound object has started.
  static SoundAction* Instance() { return instance_; }

  void Shoot() { Play(Effect::Shoot); }
  void BlockDestroy() { Play(Effect::BlockDestroy); }
  void UnitkDestroy() { Play(Effect::UnitDestroy); }
  void AttackPunch() { Play(Effect::AttackPunch); }
  void AttackCannon() { Play(Effect::AttackCannon); }
  void AttackNinja() { Play(Effect::AttackNinja); }
  void AttackKnight() { Play(Effect::AttackKnight); }
  void Heal() { Play(Effect::Heal); }
  void ShootBowgun() { Play(Effect::ShootBowgun); }
  void HitBowgun() { Play(Effect::HitBowgun); }
  void ShootRocketLauncher() { Play(Effect::ShootRocketLauncher); }
  void HitRocketLauncher() { Play(Effect::HitRocketLauncher); }
  void HitGel() { Play(Effect::HitGel); }
  void HitMud() { Play(Effect::HitMud); }
  void HitPoison() { Play(Effect::HitPoison); }
  void GenerateGas() { Play(Effect::GenerateGas); }
  // Throws std::invalid_argument for null.
  void Play(const Clip& clip);
  // The hit sound named by a bullet: "hitGel" plays HitGel; any other key throws
  // std::invalid_argument "指定の音ファイルがありません。key: " followed by the key.
  void PlayByKey(std::string_view key);

  void Start() override;
  void OnDestroy() override;

 private:
  enum class Effect {
    Shoot,
    BlockDestroy,
    UnitDestroy,
    AttackPunch,
    AttackCannon,
    AttackNinja,
    AttackKnight,
    Heal,
    ShootBowgun,
    HitBowgun,
    ShootRocketLauncher,
    HitRocketLauncher,
    HitGel,
    HitMud,
    HitPoison,
    GenerateGas,
  };
  static constexpr std::size_t kEffectCount = static_cast<std::size_t>(Effect::GenerateGas) + 1;
  // Clip names, in the order of Effect.
  static constexpr std::array<std::string_view, kEffectCount> kClipNames = {
      "shoot",        "blockDestroy", "unitDestroy",         "attackPunch",
      "attackCannon", "attackNinja",  "attackKnight",        "heal",
      "shootBowgun",  "hitBowgun",    "shootRocketLauncher", "hitRocketLauncher",
      "hitGel",       "hitMud",       "hitPoison",           "generateGas"};

  void Play(Effect effect) { Play(clips_[static_cast<std::size_t>(effect)]); }

  static SoundAction* instance_;
  engine::AudioSource* audioSource_;
  std::array<Clip, kEffectCount> clips_;
};
