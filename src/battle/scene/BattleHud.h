// The battle's screen furniture on the battle canvas, over the field:
//
//   BattleCanvas
//     InputSurface                 TapShootCtl, DragCamera: aims, launches and pans
//       FlyGage/ImgGage            the hold gauge, at the press point while held
//     TimePanel/TxtBattleTime      the remaining time
//     CrystalPanel                 the enemy's crystal and two mini crystals
//       MainCrystal/Bar/ImgMainCrystalHP, MiniCrystal1/Bar/ImgMiniCrystalHP1, MiniCrystal2/...
//     SpawnPanel/Content           the unit buttons
//   OpeningCanvas/Overlay          OpeningPan: the goal over the opening pan; a press skips it
//   CtpSliderCanvas                unscaled, so its pixels are the screen's
//     SliderStrip                  the right edge, kept clear of the catapult (DragCamera)
//     Track, CtpSlider             the catapult's height control
//
// Every panel blocks presses on the field below it.
#pragma once

namespace engine {
class Scene;
class Text;
}  // namespace engine
class CrystalHPCtl;
class CtpShootCtl;
class CtpMagazine;
class DragCamera;
class OpeningPan;
class SpawnPanelCtl;
class TapShootCtl;

struct BattleHud {
  // Screen pixels of the slider's strip at the right edge.
  static constexpr float SLIDER_STRIP_WIDTH = 112.0f;

  TapShootCtl* tapShoot = nullptr;
  DragCamera* dragCamera = nullptr;
  engine::Text* txtBattleTime = nullptr;
  CrystalHPCtl* crystalHP = nullptr;
  SpawnPanelCtl* spawnPanel = nullptr;
  OpeningPan* openingPan = nullptr;

  static BattleHud Build(engine::Scene& scene, CtpShootCtl& catapult, CtpMagazine& magazine);
};
