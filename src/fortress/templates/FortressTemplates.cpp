/*
 * Registers the pictures and templates of the fortress pieces. RegisterFortressTemplates walks all
 * block metas, and RegisterKind adds a field picture, an editor picture and a template for each.
 * PieceTemplate::Build assembles the parts common to all pieces, and weapon kinds then get their
 * weapon from WeaponArms. For the editor, a weapon's nose is drawn into its base picture by Stamp,
 * pixel by pixel through Over.
 */
#include "fortress/templates/FortressTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "assets/art/BattleArt.h"
#include "battle/templates/EffectTemplates.h"
#include "battle/templates/HealthBar.h"
#include "battle/templates/TemplateRegistry.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/BlockCtl.h"
#include "fortress/battle/BlockVars.h"
#include "fortress/templates/WeaponArms.h"
#include "gamedata/BaseBlockMetaUtil.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/LabelConst.h"
#include "shell/PathConst.h"

namespace {

constexpr int PIECE_SORTING_ORDER = 1;
// Pieces stand centred on their position, their top half a unit up.
constexpr float PIECE_TOP = 0.5f;
// The editor shows a turret's nose raised and a little smaller, so it stays on the picture.
constexpr float CRAFT_NOSE_ANGLE = 35.0f;
constexpr float CRAFT_NOSE_SCALE = 0.7f;

// Breaks into the rubble of whatever kind the piece turned out to be.
std::shared_ptr<const engine::Template> DebrisOf(const BlockCtl& ctl, std::weak_ptr<void> alive) {
  // The kind is not known when the piece is built, so the meta is read only when debris is made.
  // The token guards the captured reference to ctl; without a living piece or a meta, id 0 is
  // used.
  return std::make_shared<const engine::Template>(
      PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB, [&ctl, alive](engine::GameObject& root) {
        const AbsBlockMeta* meta = alive.expired() ? nullptr : ctl.BlockMeta();
        EffectTemplates::BuildDebris(root, meta ? meta->ID() : 0);
      });
}

// Blends two colours packed as RGBA with alpha in the lowest byte. Half-clear red 0xff000080 over
// solid blue 0x0000ffff gives 0x80007fff: red 255 * 128/255 = 128, blue 255 * 127/255 = 127.
std::uint32_t Over(std::uint32_t top, std::uint32_t bottom) {
  const float a = static_cast<float>(top & 0xffu) / 255.0f;
  // Returning here also keeps outA above zero for the division below.
  if (a <= 0.0f)
    return bottom;
  const float below = static_cast<float>(bottom & 0xffu) / 255.0f;
  const float outA = a + below * (1.0f - a);
  auto channel = [&](int shift) {
    const float t = static_cast<float>((top >> shift) & 0xffu);
    const float b = static_cast<float>((bottom >> shift) & 0xffu);
    return static_cast<std::uint32_t>(std::lround((t * a + b * below * (1.0f - a)) / outA));
  };
  return channel(24) << 24 | channel(16) << 16 | channel(8) << 8 |
         static_cast<std::uint32_t>(std::lround(outA * 255.0f));
}

// `part` turned by `degrees` and scaled by `scale` about its pivot, laid over `base` with the
// pivot at `mount` (world units from the base's pivot).
engine::Sprite Stamp(engine::Sprite base, const engine::Sprite& part, engine::Vector3 mount,
                     float degrees, float scale) {
  // Only the base's pixel density is used, so at scale 1 one pixel of the part covers one pixel of
  // the base.
  const float ppu = base.pixelsPerUnit;
  const float mountX = base.pivot.x * base.width + mount.x * ppu;
  const float mountY = base.pivot.y * base.height + mount.y * ppu;
  const float c = std::cos(degrees * engine::mathf::kDeg2Rad);
  const float s = std::sin(degrees * engine::mathf::kDeg2Rad);
  for (int row = 0; row < base.height; ++row)
    for (int x = 0; x < base.width; ++x) {
      const float dx = x + 0.5f - mountX;
      // Rows count down from the top while y counts up, and 0.5 aims at the pixel's centre: in a
      // base 64 high, row 0 lies at 63.5.
      const float dy = base.height - row - 0.5f - mountY;
      // Works backwards from each base pixel to the part, which leaves no holes in the turned
      // picture. At 90 degrees and scale 0.7, a pixel 7 above the mount reads the part 10 pixels
      // along +x from its pivot.
      const float px = (dx * c + dy * s) / scale + part.pivot.x * part.width;
      const float py = (-dx * s + dy * c) / scale + part.pivot.y * part.height;
      // Tested before the casts, since truncation would turn -0.4 into a valid index 0. What
      // sticks out of the base is cut off because only base pixels are visited.
      if (px < 0.0f || py < 0.0f || px >= part.width || py >= part.height)
        continue;
      const int partRow = part.height - 1 - static_cast<int>(py);
      base.At(x, row) = Over(part.At(static_cast<int>(px), partRow), base.At(x, row));
    }
  return base;
}

engine::Sprite WeaponPicture(int id, bool forCraft) {
  WeaponBlockArt art = BattleArt::WeaponBlock(id);
  std::optional<engine::Vector3> mount = WeaponArms::NoseMount(id);
  // The field picture leaves the nose out because there it is an object of its own that can turn.
  if (!forCraft || !art.nose || !mount)
    return art.base;
  return Stamp(std::move(art.base), *art.nose, *mount, CRAFT_NOSE_ANGLE, CRAFT_NOSE_SCALE);
}

bool IsWeapon(const AbsBlockMeta& meta) {
  return dynamic_cast<const IWeaponBlockMeta*>(&meta) != nullptr;
}

void RegisterKind(engine::Assets& assets, const AbsBlockMeta& meta) {
  const int id = meta.ID();
  const bool weapon = IsWeapon(meta);
  // Captures plain values and not the meta, since the list of kinds is local to
  // RegisterFortressTemplates and the pictures are made on demand.
  auto picture = [id, weapon](bool forCraft) {
    return [id, weapon, forCraft] {
      return weapon ? WeaponPicture(id, forCraft) : BattleArt::Block(id);
    };
  };
  AddPictureOnce(assets, meta.Path(), picture(false));
  AddPictureOnce(assets, meta.PathForCraft(), picture(true));
  // Looks the id up at once, so a weapon kind missing from the table throws during registration
  // and not when a piece is first built.
  const engine::Vector2 box = weapon ? WeaponArms::BoxSize(id) : engine::Vector2{1.0f, 1.0f};
  // For an ordinary block nothing here depends on the id, so materials with the same prefab path
  // can share one template.
  engine::TemplateBuilder build = [id, weapon, box](engine::GameObject& root) {
    PieceTemplate::Build(root, weapon, box);
    if (weapon)
      WeaponArms::Arm(root, id);
  };
  AddTemplateOnce(assets, meta.PrefabPath(), std::move(build), {LabelConst::BLOCK_PREFAB});
}

}  // namespace

void PieceTemplate::Build(engine::GameObject& root, bool weapon, engine::Vector2 box) {
  root.AddComponent<engine::SpriteRenderer>().SetSortingOrder(PIECE_SORTING_ORDER);
  root.AddComponent<engine::BoxCollider2D>().SetSize(box);
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetMass(MASS);
  // Keeps a falling piece upright.
  body.SetFreezeRotation(true);
  // BlockCtl::InitAsync throws if this component is missing.
  root.AddComponent<UnitStatus>();
  HealthBar::Add(root, PIECE_TOP);
  auto& ctl = root.AddComponent<BlockCtl>();
  ctl.destroyEffectPrefab = DebrisOf(ctl, root.lifetime());
  // Both types are a BlockVars, which BlockCtl looks up; the weapon version only reports a
  // different object type.
  if (weapon)
    root.AddComponent<WeaponBlockVars>();
  else
    root.AddComponent<BlockVars>();
}

void RegisterFortressTemplates(engine::Assets& assets) {
  BaseBlockMetaUtil kinds;
  for (const auto& meta : kinds.All())
    RegisterKind(assets, *meta);
}
