// The battle's screen furniture on the battle canvas, over the field:
//
//   BattleCanvas
//     InputSurface                 TapShootCtl, DragCamera: aims, launches and pans
//       FlyGage/ImgGage            the hold gauge, at the press point while held
//     TimePanel/TxtBattleTime      the remaining time
//     CrystalPanel                 the enemy's crystal and two mini crystals
//       MainCrystal/Bar/ImgMainCrystalHP, MiniCrystal1/Bar/ImgMiniCrystalHP1, MiniCrystal2/...
//     SpawnPanel/Content           the unit buttons
//   CtpSliderCanvas                unscaled, so its pixels are the screen's
//     Track, CtpSlider             the catapult's height control
#pragma once

namespace engine {
class Scene;
class Text;
}  // namespace engine
class CrystalHPCtl;
class CtpShootCtl;
class CtpMagazine;
class DragCamera;
class SpawnPanelCtl;
class TapShootCtl;

struct BattleHud {
  TapShootCtl* tapShoot = nullptr;
  DragCamera* dragCamera = nullptr;
  engine::Text* txtBattleTime = nullptr;
  CrystalHPCtl* crystalHP = nullptr;
  SpawnPanelCtl* spawnPanel = nullptr;

  static BattleHud Build(engine::Scene& scene, CtpShootCtl& catapult, CtpMagazine& magazine);
};
