/*
 * Builds the battle's on-screen controls in code and returns pointers to the ones that BattleScene
 * and GameCtl wire up later. BattleHud::Build runs the Add... helpers in turn; each creates its
 * nodes under a canvas, attaches the controller component and hands that back. The input surface
 * goes onto the battle canvas first and the panels after it, so a press reaches the field only
 * where no panel lies. The height slider and the opening overlay have canvases of their own with
 * higher sorting orders. The field must already be built, because the slider looks up its walls by
 * path.
 */
#include "battle/scene/BattleHud.h"

#include <string>

#include "battle/catapult/CtpCrossControlPanelCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/TapShootCtl.h"
#include "battle/field/CrystalHPCtl.h"
#include "battle/field/DragCamera.h"
#include "battle/field/OpeningPan.h"
#include "battle/scene/BattleSceneArt.h"
#include "battle/spawn/SafeAreaSpawnPanel.h"
#include "battle/spawn/SpawnItemTemplate.h"
#include "battle/spawn/SpawnPanelCtl.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/LKey.h"
#include "shell/ShellUi.h"
#include "shell/TextTransGUI.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

constexpr engine::Color kPlate{0.07f, 0.09f, 0.16f, 0.78f};
constexpr engine::Color kBarBack{0.05f, 0.05f, 0.08f, 0.9f};
constexpr engine::Color kCrystalFill{0.93f, 0.32f, 0.62f, 1.0f};
constexpr engine::Color kMiniCrystalFill{0.42f, 0.72f, 0.98f, 1.0f};
constexpr engine::Color kGaugeBack{0.0f, 0.0f, 0.0f, 0.35f};
constexpr engine::Color kGaugeGround{0.45f, 0.9f, 0.55f, 1.0f};
constexpr engine::Color kKnobColor{0.98f, 0.8f, 0.3f, 1.0f};
constexpr engine::Color kSliderTrack{0.07f, 0.09f, 0.16f, 0.55f};
constexpr engine::Color kSliderStrip{0.07f, 0.09f, 0.16f, 0.25f};
// In canvas units; the row's padding of 12 above and below leaves 176 for the unit buttons.
constexpr float kSpawnPanelHeight = 200.0f;
// Above the HUD and the slider, below the dialogs.
constexpr int kOpeningSortingOrder = 2;
constexpr float kCrystalBarWidth = 400.0f;
constexpr float kGaugeSize = 150.0f;
constexpr float kSliderKnob = 84.0f;
// Centres the knob in its strip: (112 - 84) / 2 leaves 14 pixels on either side.
constexpr float kSliderPadding = (BattleHud::SLIDER_STRIP_WIDTH - kSliderKnob) / 2.0f;

// Anchors the node to a single point of its parent, given as a fraction from the bottom left. The
// position is an offset from that point with y upwards, so anchor {0, 1} with {28, -24} lies 28
// right of and 24 below the parent's top left corner.
RectTransform& Node(GameObject& parent, std::string name, Vector2 anchor, Vector2 size,
                    Vector2 position = {}) {
  RectTransform& rect = engine::CreateUiNode(parent, std::move(name), size.x, size.y);
  rect.SetAnchorsPoint(anchor, size, position);
  return rect;
}

// For decoration only: with the raycast target off, a press on the picture goes on to whatever
// lies behind it.
engine::Image& Picture(GameObject& object, std::shared_ptr<engine::Sprite> sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.SetSprite(std::move(sprite));
  image.preserveAspect = true;
  image.SetRaycastTarget(false);
  return image;
}

// The surface under everything else: presses aim and launch, drags pan the camera.
TapShootCtl& AddInputSurface(GameObject& canvas, CtpShootCtl& catapult, DragCamera*& drag) {
  GameObject& surface = ShellUi::Stretched(canvas, "InputSurface");
  // Fully transparent, but still a raycast target, which is what lets the whole surface receive
  // presses.
  ShellUi::AddImage(surface, {0.0f, 0.0f, 0.0f, 0.0f});
  RectTransform& gauge = Node(surface, "FlyGage", {0.5f, 0.5f}, {kGaugeSize, kGaugeSize});
  auto& back = Picture(gauge.gameObject(), BattleSceneArt::GaugeRing());
  back.SetColor(kGaugeBack);
  // The same ring lies twice in the same place: the dark one stays whole as the background, and
  // this one is revealed around the circle by its fill amount.
  auto& fill =
      Picture(ShellUi::Stretched(gauge.gameObject(), "ImgGage"), BattleSceneArt::GaugeRing());
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::FillMethod::Radial360;
  fill.fillOrigin = 2;
  fill.SetColor(kGaugeGround);
  // Handed back through the reference parameter, because the return value is already taken by the
  // TapShootCtl.
  drag = &surface.AddComponent<DragCamera>();
  drag->isFixedY = true;
  // Given in screen pixels, which matches the strip because the slider's canvas is unscaled.
  drag->rightInsetPixels = BattleHud::SLIDER_STRIP_WIDTH;
  return surface.AddComponent<TapShootCtl>(catapult, &gauge, &fill);
}

engine::Text& AddTimer(GameObject& canvas) {
  RectTransform& plate = Node(canvas, "TimePanel", {0.5f, 1.0f}, {260.0f, 100.0f}, {0.0f, -24.0f});
  ShellUi::AddImage(plate.gameObject(), kPlate, 30.0f);  // blocks the field below
  auto& text = ShellUi::AddLabel(ShellUi::Stretched(plate.gameObject(), "TxtBattleTime"), 64.0f,
                                 ShellUi::WHITE);
  text.SetBold(true);
  // A starting text only; BattleScene passes this label on to BattleResultCtl.
  text.SetText("3:00");
  return text;
}

// One crystal's row, `top` below the panel's top edge: its icon and a bar whose fill is the
// hit-point rate. Point-anchored nodes are placed by their anchored corner.
engine::Image& AddCrystalRow(GameObject& panel, const char* name, const char* fillName,
                             std::shared_ptr<engine::Sprite> icon, float top, float rowHeight,
                             float barHeight, engine::Color color) {
  // The row is 480 wide: the bar starts at 70 and ends at 470. `top` is negated because y grows
  // upwards.
  RectTransform& row =
      Node(panel, name, {0.0f, 1.0f}, {kCrystalBarWidth + 80.0f, rowHeight}, {16.0f, -top});
  Picture(Node(row.gameObject(), "Icon", {0.0f, 0.5f}, {rowHeight, rowHeight}).gameObject(),
          std::move(icon));
  // Starting at 70 keeps the bar clear of the icon, which is as wide as the row is high, 60 at
  // most here.
  RectTransform& bar =
      Node(row.gameObject(), "Bar", {0.0f, 0.5f}, {kCrystalBarWidth, barHeight}, {70.0f, 0.0f});
  ShellUi::AddImage(bar.gameObject(), kBarBack, barHeight / 2.0f).SetRaycastTarget(false);
  // The corner radius is 4 less than the back's, in step with the 4 passed to Stretched: 14 inside
  // 18 on the main bar, 7 inside 11 on the small ones.
  auto& fill = ShellUi::AddImage(ShellUi::Stretched(bar.gameObject(), fillName, 4.0f), color,
                                 barHeight / 2.0f - 4.0f);
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.SetRaycastTarget(false);
  return fill;
}

// The rows must fit the panel's height of 172 by hand-set offsets: 12 to 72, 78 to 118 and 122 to
// 162. A change to one row's height means moving those below it. The bars stay without data until
// GameCtl calls Init on the returned controller.
CrystalHPCtl& AddCrystalPanel(GameObject& canvas) {
  RectTransform& panel = Node(canvas, "CrystalPanel", {0.0f, 1.0f},
                              {kCrystalBarWidth + 110.0f, 172.0f}, {28.0f, -24.0f});
  ShellUi::AddImage(panel.gameObject(), kPlate, 28.0f);  // blocks the field below
  engine::Image& main =
      AddCrystalRow(panel.gameObject(), "MainCrystal", "ImgMainCrystalHP",
                    BattleSceneArt::CrystalIcon(), 12.0f, 60.0f, 36.0f, kCrystalFill);
  engine::Image& mini1 =
      AddCrystalRow(panel.gameObject(), "MiniCrystal1", "ImgMiniCrystalHP1",
                    BattleSceneArt::MiniCrystalIcon(), 78.0f, 40.0f, 22.0f, kMiniCrystalFill);
  engine::Image& mini2 =
      AddCrystalRow(panel.gameObject(), "MiniCrystal2", "ImgMiniCrystalHP2",
                    BattleSceneArt::MiniCrystalIcon(), 122.0f, 40.0f, 22.0f, kMiniCrystalFill);
  return panel.gameObject().AddComponent<CrystalHPCtl>(main, mini1, mini2);
}

SpawnPanelCtl& AddSpawnPanel(GameObject& canvas, CtpShootCtl& catapult, CtpMagazine& magazine) {
  RectTransform& root = Node(canvas, "SpawnPanel", {0.5f, 0.0f}, {1920.0f, kSpawnPanelHeight});
  // Replaces the point anchor with the whole bottom edge. Between stretched anchors the size delta
  // is added to the parent's width, so 0 means full width and the 1920 given above no longer
  // counts.
  root.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  root.SetPivot({0.5f, 0.0f});
  root.SetAnchoredPosition({0.0f, 0.0f});
  root.SetSizeDelta({0.0f, kSpawnPanelHeight});
  ShellUi::AddImage(root.gameObject(), kPlate);  // blocks the field below
  GameObject& content = ShellUi::Stretched(root.gameObject(), "Content");
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 20.0f;
  row.padding.top = row.padding.bottom = 12;
  row.childAlignment = engine::TextAnchor::MiddleCenter;
  // The layout only places the buttons; with control and expansion off they keep the sizes they
  // were made with.
  row.childControlWidth = row.childControlHeight = false;
  row.childForceExpandWidth = row.childForceExpandHeight = false;
  root.gameObject().AddComponent<SafeAreaSpawnPanel>(root, row);
  auto& panel = root.gameObject().AddComponent<SpawnPanelCtl>(content.transform(), &catapult,
                                                              SpawnItemTemplate::SelectedCard());
  panel.magazine = &magazine;
  return panel;
}

// On a canvas without scaling: the slider's anchored height in pixels is the catapult's screen
// height. The slider has a strip of its own at the right edge, which blocks the field below it
// and which the camera keeps the catapult clear of.
void AddHeightSlider(engine::Scene& scene, CtpShootCtl& catapult) {
  engine::Canvas& canvas = engine::CreateCanvas(scene, "CtpSliderCanvas", false);
  // Over the battle canvas and under the opening overlay, which uses 2.
  canvas.SetSortingOrder(1);
  RectTransform& strip =
      engine::CreateUiNode(canvas.gameObject(), "SliderStrip", BattleHud::SLIDER_STRIP_WIDTH, 0.0f);
  // Anchored to the full height of the right edge: the size delta's x is then the real width, and
  // its y of 0 adds nothing to the height.
  strip.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
  strip.SetPivot({1.0f, 0.5f});
  strip.SetAnchoredPosition({0.0f, 0.0f});
  strip.SetSizeDelta({BattleHud::SLIDER_STRIP_WIDTH, 0.0f});
  ShellUi::AddImage(strip.gameObject(), kSliderStrip);
  // The offset is -14 - 42 = -56, the middle of the 112 pixel strip, and the pivot set below makes
  // it the track's centre line. The height is 0 here; the slider is given the track at the end of
  // this function.
  RectTransform& track = Node(canvas.gameObject(), "Track", {1.0f, 0.0f}, {18.0f, 0.0f},
                              {-kSliderPadding - kSliderKnob / 2.0f, 0.0f});
  track.SetPivot({0.5f, 0.0f});
  ShellUi::AddImage(track.gameObject(), kSliderTrack, 9.0f).SetRaycastTarget(false);
  // With its pivot on the right edge the knob covers 98 to 14 pixels from the screen's edge,
  // centred on the track. Made after the track, it is drawn over it.
  RectTransform& knob = Node(canvas.gameObject(), "CtpSlider", {1.0f, 0.0f},
                             {kSliderKnob, kSliderKnob}, {-kSliderPadding, 0.0f});
  knob.SetPivot({1.0f, 0.5f});  // its anchored height is its middle's
  ShellUi::AddImage(knob.gameObject(), kKnobColor, kSliderKnob / 2.0f);
  ShellUi::AddLabel(ShellUi::Stretched(knob.gameObject(), "Arrows"), 30.0f, ShellUi::INK)
      .SetText("\u25b2\u25bc");
  // The wall paths come from BattleFieldLayout, so the HUD can't be built before the field.
  auto& slider = knob.gameObject().AddComponent<CtpCrossControlPanelCtl>(
      catapult.transform(), scene.Get("Backgrounds/walls/wall_top").transform(),
      scene.Get("Backgrounds/walls/wall_bottom").transform());
  slider.track = &track;
}

// Above the HUD, closed until the preparation ends: the goal, and how to skip.
OpeningPan& AddOpeningOverlay(engine::Scene& scene, DragCamera& dragCamera) {
  GameObject& canvas = engine::CreateCanvas(scene, "OpeningCanvas").gameObject();
  canvas.GetComponent<engine::Canvas>()->SetSortingOrder(kOpeningSortingOrder);
  GameObject& overlay = ShellUi::Stretched(canvas, "Overlay");
  ShellUi::AddImage(overlay, {0.0f, 0.0f, 0.0f, 0.0f});  // takes every press
  RectTransform& goal = Node(overlay, "TxtGoal", {0.5f, 0.5f}, {1400.0f, 150.0f}, {0.0f, 140.0f});
  // Not a raycast target, so a press on the goal's plate still counts as one on the overlay and
  // skips the pan.
  ShellUi::AddImage(goal.gameObject(), kPlate, 40.0f).SetRaycastTarget(false);
  auto& goalText =
      ShellUi::AddLabel(ShellUi::Stretched(goal.gameObject(), "Txt"), 60.0f, ShellUi::WHITE);
  goalText.SetBold(true);
  goalText.gameObject().AddComponent<TextTransGUI>(LKey::OPENING_GOAL);
  RectTransform& skip = Node(overlay, "TxtSkip", {0.5f, 0.5f}, {1000.0f, 70.0f}, {0.0f, 40.0f});
  ShellUi::AddLabel(skip.gameObject(), 38.0f, ShellUi::WHITE)
      .gameObject()
      .AddComponent<TextTransGUI>(LKey::OPENING_SKIP);
  // Sits on the overlay itself and is attached before that is closed. GameCtl::GuideCamera calls
  // Play on it once the preparation is done.
  auto& pan = overlay.AddComponent<OpeningPan>(dragCamera);
  // Left open, the overlay would take the presses meant for the field and the HUD.
  overlay.SetActive(false);
  return pan;
}

}  // namespace

BattleHud BattleHud::Build(engine::Scene& scene, CtpShootCtl& catapult, CtpMagazine& magazine) {
  // Comes before AddSpawnPanel, which asks SpawnItemTemplate for its card.
  SpawnItemTemplate::Register(engine::Engine::Current().GetSystem<engine::Assets>());
  GameObject& canvas = engine::CreateCanvas(scene, "BattleCanvas").gameObject();
  BattleHud hud;
  // Also fills hud.dragCamera, which is null until then and is dereferenced for the opening
  // overlay below, so this call has to stay ahead of that one.
  hud.tapShoot = &AddInputSurface(canvas, catapult, hud.dragCamera);
  hud.txtBattleTime = &AddTimer(canvas);
  hud.crystalHP = &AddCrystalPanel(canvas);
  hud.spawnPanel = &AddSpawnPanel(canvas, catapult, magazine);
  AddHeightSlider(scene, catapult);
  hud.openingPan = &AddOpeningOverlay(scene, *hud.dragCamera);
  return hud;
}
