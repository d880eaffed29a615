// Addresses of the shared assets and templates.
#pragma once

// Collects asset addresses as compile-time string constants, read through the struct's name
// without an object. BLOCK_PIC and STAGE_THUMBNAIL_TEMPLATE are templates with a {0} placeholder
// and a .png ending; the other entries are complete addresses without an extension.
struct PathConst {
  // A block's picture, by the block's file name.
  static constexpr const char* BLOCK_PIC = "BlockTextures/{0}.png";
  static constexpr const char* BLOCK_PREFAB = "Prefabs/Block";
  static constexpr const char* BLOCK_CANNON_PREFAB = "Prefabs/Weapons/Cannon";
  static constexpr const char* BLOCK_BOWGUN_PREFAB = "Prefabs/Weapons/Bowgun";
  static constexpr const char* BLOCK_HEDGEHOG_PREFAB = "Prefabs/Weapons/Hedgehog";
  static constexpr const char* BLOCK_IRON_TRAP_PREFAB = "Prefabs/Weapons/IronTrap";
  static constexpr const char* BLOCK_ROCKET_LAUNCHER_PREFAB = "Prefabs/Weapons/RocketLauncher";
  static constexpr const char* BLOCK_MUD_PREFAB = "Prefabs/Weapons/Mud";
  static constexpr const char* BLOCK_POISON_PREFAB = "Prefabs/Weapons/Poison";
  static constexpr const char* BLOCK_MAGNET_PREFAB = "Prefabs/Weapons/Magnet";
  static constexpr const char* CRAFT_ITEM_PREFAB = "Prefabs/Craft/CraftItem";
  static constexpr const char* MINI_CRYSTAL_PREFAB = "Prefabs/MiniCrystal";
  static constexpr const char* MINI_CRYSTAL_AREA_PREFAB = "Prefabs/Craft/MiniCrystalArea";
  // The {0} has to be filled in before this names a picture: with "abc" it becomes
  // StageThumbnails/abc.png.
  static constexpr const char* STAGE_THUMBNAIL_TEMPLATE = "StageThumbnails/{0}.png";
  static constexpr const char* BLOCK_DESTRUCTION_EFFECT_PREFAB = "Prefabs/Effects/BlockDestruction";
  static constexpr const char* STAGE_SETTING = "Settings/StageSetting";
};
