// Physics and rendering layers; each mask is 1 shifted left by the layer number.
#pragma once

// Gives every layer as a plain index and again as a single-bit mask, which can be or-ed with
// others to name several layers at once. The masks are computed from the indices, so renumbering a
// layer moves its mask too. An index and its mask are both int, so the compiler does not notice
// when one is passed for the other.
struct LayerName {
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Ally = 8;
  static constexpr int Enemy = 9;
  static constexpr int WallBottom = 10;
  static constexpr int AllyFacility = 11;
  static constexpr int EnemyFacility = 12;
  static constexpr int AllyBullet = 13;
  static constexpr int EnemyBullet = 14;
  static constexpr int AllyWeapon = 15;
  static constexpr int EnemyWeapon = 16;
  static constexpr int AllyBlocker = 17;
  static constexpr int EnemyBlocker = 18;

  // Index 0 still yields a usable bit: 1 << 0 = 1, not 0.
  static constexpr int DefaultMask = 1 << Default;
  static constexpr int TransparentFXMask = 1 << TransparentFX;
  static constexpr int IgnoreRaycastMask = 1 << IgnoreRaycast;
  static constexpr int WaterMask = 1 << Water;
  static constexpr int UIMask = 1 << UI;
  static constexpr int AllyMask = 1 << Ally;
  // AllyMask | EnemyMask is 256 | 512 = 768.
  static constexpr int EnemyMask = 1 << Enemy;
  static constexpr int WallBottomMask = 1 << WallBottom;
  static constexpr int AllyFacilityMask = 1 << AllyFacility;
  static constexpr int EnemyFacilityMask = 1 << EnemyFacility;
  static constexpr int AllyBulletMask = 1 << AllyBullet;
  static constexpr int EnemyBulletMask = 1 << EnemyBullet;
  static constexpr int AllyWeaponMask = 1 << AllyWeapon;
  static constexpr int EnemyWeaponMask = 1 << EnemyWeapon;
  static constexpr int AllyBlockerMask = 1 << AllyBlocker;
  static constexpr int EnemyBlockerMask = 1 << EnemyBlocker;
};
