/*
 * Builds the start scene from code in one pass. LocalizationCtl is created first because
 * translated texts need it, followed by the camera, the background and the dialog. The start
 * controller comes last, since it is handed a pointer to that dialog.
 */
#include "shell/StartScene.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"
#include "shell/DialogLayout.h"
#include "shell/LocalizationCtl.h"
#include "shell/ShellUi.h"
#include "shell/StartGameCtl.h"
#include "shell/TagName.h"

namespace {

constexpr engine::Color kSky{0.30f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color kGround{0.36f, 0.30f, 0.24f, 1.0f};

void AddCamera(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(TagName::MainCamera);
  camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
  // The same colour as the Background image, so both layers look alike.
  camera.AddComponent<engine::Camera>().SetBackgroundColor(kSky);
}

void BuildBackground(engine::Scene& scene) {
  engine::GameObject& canvas = engine::CreateCanvas(scene, "StartCanvas").gameObject();
  engine::GameObject& background = ShellUi::Stretched(canvas, "Background");
  ShellUi::AddImage(background, kSky);
  engine::RectTransform& ground = engine::CreateUiNode(background, "Ground");
  // Anchors are fractions of the parent. With both offsets at zero the ground spans the full width
  // and 0.22 of the height, 220 units of 1000.
  ground.SetAnchors({0.0f, 0.0f}, {1.0f, 0.22f});
  ground.SetOffsetMin({});
  ground.SetOffsetMax({});
  ShellUi::AddImage(ground.gameObject(), kGround);
}

}  // namespace

void StartScene::Build(engine::Scene& scene) {
  scene.CreateObject("LocalizationCtl").AddComponent<LocalizationCtl>();
  AddCamera(scene);
  BuildBackground(scene);
  DialogWidget& dialog = BuildDialogWidget(scene);
  // The controller keeps a plain pointer, so the dialog must exist first and stay alive as long as
  // the controller uses it.
  scene.CreateObject("StartGameCtl").AddComponent<StartGameCtl>().dialogWidget = &dialog;
}
