/*
 * Assembles the stage select scene from code and wires its parts to each other. BuildWith creates
 * the camera, the scene flow and the canvas, then BuildStageList fills the canvas and hands its
 * carousel, button and card template to the StageListCtl. The scene flow is shared: the back
 * button, the stage list, the game controller and the error dialog all use the same one. The
 * decorative field is not built here but left with the game controller as a preparation step.
 */
#include "battle/stageselect/StageSelectScene.h"

#include "battle/stageselect/SSGameCtl.h"
#include "battle/stageselect/StageCardTemplate.h"
#include "battle/stageselect/StageListCtl.h"
#include "battle/stageselect/StageSelectArt.h"
#include "battle/stageselect/StageSelectField.h"
#include "battle/stageselect/StageSelectUi.h"
#include "gamedata/StageSettingSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"
#include "shell/BtnPressedAnim.h"
#include "shell/DialogLayout.h"
#include "shell/DialogWidget.h"
#include "shell/Fade.h"
#include "shell/FadeImage.h"
#include "shell/LocalizationCtl.h"
#include "shell/NetworkCheckCtl.h"
#include "shell/SceneFlowLayout.h"
#include "shell/SceneTransitionManager.h"
#include "shell/ScrollSnap.h"
#include "shell/SoundClick.h"
#include "shell/TagName.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using StageSelectUi::Label;
using StageSelectUi::Panel;

namespace {

constexpr Vector2 kCarouselSize{1920.0f, 600.0f};
constexpr float kCarouselScale = 1.8f;
// The item width shrinks by the carousel's scale: 1920 / 1.8 is about 1066.7, so a card enlarged
// 1.8 times would fill the view's width.
constexpr float kItemWidth = kCarouselSize.x / kCarouselScale;
constexpr engine::Color kSky{0.50f, 0.72f, 0.90f, 1.0f};
constexpr engine::Color kButton{0.85f, 0.42f, 0.18f, 1.0f};
constexpr engine::Color kBackButton{0.22f, 0.26f, 0.36f, 0.92f};

// The size is given twice, to create the node and to set its rectangle around a single anchor
// point, so it does not stretch with the parent.
RectTransform& Node(GameObject& parent, std::string name, Vector2 anchor, Vector2 size,
                    Vector2 position) {
  RectTransform& rect = engine::CreateUiNode(parent, std::move(name), size.x, size.y);
  rect.SetAnchorsPoint(anchor, size, position);
  return rect;
}

// The tag marks this as the main camera, which StageSelectField needs for measuring the view. It
// stands at z -10, away from the field objects at z 0.
void AddCamera(engine::Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(TagName::MainCamera);
  camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
  camera.AddComponent<engine::Camera>().SetBackgroundColor(kSky);
}

// The label fills the button and its font follows the height: 130 gives 54.6 and 110 gives 46.2.
// The panel goes on the same object as the Button, while the label takes no raycasts, so a press
// over the text is left to the panel.
engine::Button& AddButton(GameObject& parent, std::string name, Vector2 anchor, Vector2 size,
                          Vector2 position, engine::Color color, const char* key) {
  RectTransform& rect = Node(parent, std::move(name), anchor, size, position);
  Panel(rect, color, 24.0f);
  RectTransform& label = StageSelectUi::Area(rect.gameObject(), "Text", {0, 0}, {1, 1});
  Label(label, size.y * 0.42f, StageSelectUi::kCream, engine::TextAnchor::MiddleCenter, key)
      .SetBold(true);
  rect.gameObject().AddComponent<BtnPressedAnim>();
  return rect.gameObject().AddComponent<engine::Button>();
}

// The view clips and holds the ScrollSnap; its child "Content" holds the cards and is what moves,
// sideways only.
ScrollSnap& BuildCarousel(GameObject& canvas) {
  RectTransform& view = Node(canvas, "Carousel", {0.5f, 0.5f}, kCarouselSize, {0.0f, 20.0f});
  view.gameObject().AddComponent<engine::RectMask2D>();
  GameObject& content = view.gameObject().scene().CreateObject("Content", &view.gameObject());
  auto& contentRect = content.AddComponent<RectTransform>();
  // Anchor and pivot both lie on the left edge, so when the fitter widens the content for more
  // cards it grows to the right and the first card stays in place.
  contentRect.SetAnchorsPoint({0.0f, 0.5f}, kCarouselSize);
  contentRect.SetPivot({0.0f, 0.5f});
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  // Half the space a card leaves free, about 426.7 on each side, so that the first and the last
  // card can also reach the centre.
  row.padding.left = row.padding.right = (kCarouselSize.x - kItemWidth) / 2.0f;
  // The row leaves card sizes alone and does not spread the cards out.
  row.childControlWidth = row.childControlHeight = false;
  row.childForceExpandWidth = row.childForceExpandHeight = false;
  row.childAlignment = engine::TextAnchor::MiddleLeft;
  content.AddComponent<engine::ContentSizeFitter>().horizontalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  auto& snap = view.gameObject().AddComponent<ScrollSnap>();
  snap.content = &contentRect;
  snap.vertical = false;
  snap.Scale = kCarouselScale;
  snap.isAutoInitialize = false;  // the stage list initialises it
  // The overlay goes on the card's visible panel, because "Padding" covers just part of the item's
  // root.
  snap.overlayTemplate = [](GameObject& item) -> engine::Image& {
    return ScrollSnap::DefaultOverlay(item.Child("Padding"));
  };
  return snap;
}

// Builds the controls before the controller, since the StageListCtl takes pointers to the carousel
// and the OK button.
void BuildStageList(GameObject& canvas, SceneTransitionManager& flow,
                    const StageSettingSO& stageSetting) {
  Label(Node(canvas, "TxtTitle", {0.5f, 1.0f}, {1000.0f, 140.0f}, {0.0f, -90.0f}), 72.0f,
        StageSelectUi::kCream, engine::TextAnchor::MiddleCenter, "stage_select_title")
      .SetBold(true);
  engine::Button& back = AddButton(canvas, "BtnBack", {0.0f, 1.0f}, {280.0f, 110.0f},
                                   {190.0f, -90.0f}, kBackButton, "btn_back_to_home");
  back.gameObject().AddComponent<SoundCancel>();
  // The handler holds a reference to the scene flow, so the flow has to outlive the button.
  back.onClick.AddListener([&flow] { flow.GoBack(); });
  // Going back ends at the home scene; a game without one has nowhere to go back to.
  back.gameObject().SetActive(
      engine::Engine::Current().scenes().IsRegistered(SceneTransitionManager::SCENE_HOME));
  ScrollSnap& snap = BuildCarousel(canvas);
  engine::Button& ok = AddButton(canvas, "BtnOk", {0.5f, 0.0f}, {440.0f, 130.0f}, {0.0f, 110.0f},
                                 kButton, "btn_stage_start");
  ok.gameObject().AddComponent<SoundSelect>();

  // StageListCtl::Awake throws if one of its required members is unset, so the assignments below
  // must be complete before it runs.
  auto& list = canvas.scene().CreateObject("StageListCtl").AddComponent<StageListCtl>();
  list.sceneTransitionManager = &flow;
  list.scrollSnap = &snap;
  list.ItemStageTfm = StageCardTemplate::Create();
  // Uses the carousel's own content, so that the cards are created under the node the ScrollSnap
  // moves.
  list.content = snap.content;
  list.btnOk = &ok;
  // One grey star sprite is shared by the cards for their unearned stars.
  list.unstarSprite = StageSelectArt::Star(false);
  list.stageSettingSO = stageSetting;
}

}  // namespace

void StageSelectScene::Build(engine::Scene& scene) {
  BuildWith(scene, StageSettingSO::Load());
}

// The stage list is passed in so that a scene can be built with another list than the loaded one.
// The same list feeds both the thumbnails and the cards, which keeps each card's address
// registered.
void StageSelectScene::BuildWith(engine::Scene& scene, const StageSettingSO& stageSetting) {
  // Registered before the stage list exists, because its cards ask for their thumbnails as they
  // are created.
  StageSelectArt::RegisterThumbnails(engine::Engine::Current().GetSystem<engine::Assets>(),
                                     stageSetting);
  scene.CreateObject("LocalizationCtl").AddComponent<LocalizationCtl>();
  AddCamera(scene);
  // Built early because the stage list, the game controller and the error dialog each take a
  // reference or pointer to it.
  SceneTransitionManager& flow = BuildSceneFlow(scene);
  GameObject& canvas = engine::CreateCanvas(scene, "StageSelectCanvas").gameObject();
  BuildStageList(canvas, flow, stageSetting);
  auto& game = scene.CreateObject("SSGameCtl").AddComponent<SSGameCtl>();
  game.sceneTransitionManager = &flow;
  game.errorDialogWidget = &BuildErrorDialogOverCover(scene, flow);
  // Needs the dialog created just above, and reports through the same one as the game controller.
  NetworkCheckCtl::AddTo(scene, *game.errorDialogWidget);
  // Stored here, not run. The function holds a reference to the scene, so it must be called while
  // the scene exists, and by then the camera added above is there to be measured.
  game.preparation = [&scene] { return StageSelectField::ExecAsync(scene); };
}
