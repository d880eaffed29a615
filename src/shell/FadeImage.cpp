/*
 * Draws the scene cover and its loading animation in code and assembles them into one canvas.
 * BuildSceneCover creates the radial cover image and the corner loading image, generates the
 * animation frames, and attaches a Fade that holds pointers to all of them. From then on Fade
 * drives the cover through FadeImage::SetRange.
 */
#include "shell/FadeImage.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"
#include "shell/Fade.h"
#include "shell/SpriteAnimation.h"

namespace {

constexpr int COVER_SORTING_ORDER = 1000;
constexpr float LOADING_SIZE = 96.0f;
constexpr float LOADING_MARGIN = 48.0f;
constexpr int LOADING_DOTS = 8;
constexpr int LOADING_PIXELS = 64;
constexpr float LOADING_LOOP_SECONDS = 0.8f;

// Dot `dot` of the ring in frame `frame`: the lead dot is opaque, those behind it fade.
std::uint8_t DotAlpha(int dot, int frame) {
  // Adding LOADING_DOTS keeps the remainder from going negative: in frame 0, dot 7 gives (0 - 7 +
  // 8) % 8 = 1, one step behind the lead.
  int behind = (frame - dot + LOADING_DOTS) % LOADING_DOTS;
  // Alpha falls from 255 for the lead dot to 55 for the one 7 steps behind; one step behind gives
  // 255 - 28 = 227.
  return static_cast<std::uint8_t>(255 - behind * 200 / (LOADING_DOTS - 1));
}

engine::Sprite DrawLoadingFrame(int frame) {
  constexpr float centre = LOADING_PIXELS / 2.0f;
  constexpr float ringRadius = LOADING_PIXELS * 0.34f;
  constexpr float dotRadius = LOADING_PIXELS * 0.09f;
  engine::Sprite sprite =
      engine::Sprite::Filled("loading_" + std::to_string(frame), LOADING_PIXELS, LOADING_PIXELS, 0);
  for (int dot = 0; dot < LOADING_DOTS; ++dot) {
    float angle = 2.0f * engine::mathf::kPi * static_cast<float>(dot) / LOADING_DOTS;
    float dx = centre + ringRadius * std::sin(angle);
    // Dot 0 has angle 0, so it is centred at x 32, y 32 - 21.76 = 10.24.
    float dy = centre - ringRadius * std::cos(angle);
    // Each pixel is tested at its centre, hence the 0.5, against a dot radius of 5.76 pixels;
    // pixels outside every dot keep the initial fill of 0.
    for (int y = 0; y < LOADING_PIXELS; ++y)
      for (int x = 0; x < LOADING_PIXELS; ++x)
        if (std::hypot(x + 0.5f - dx, y + 0.5f - dy) <= dotRadius)
          sprite.At(x, y) = engine::Sprite::Pack(242, 199, 64, DotAlpha(dot, frame));
  }
  return sprite;
}

FadeImage& BuildCover(engine::GameObject& canvas) {
  engine::RectTransform& node = engine::CreateUiNode(canvas, "fade");
  node.SetAnchorsStretch();
  return node.gameObject().AddComponent<FadeImage>();
}

engine::GameObject& BuildLoadingImage(engine::GameObject& canvas) {
  engine::RectTransform& node =
      engine::CreateUiNode(canvas, "imgLoading", LOADING_SIZE, LOADING_SIZE);
  // Anchor and pivot share the same corner, so the position below is an inset of 48 units from the
  // right and bottom edges.
  node.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  node.SetPivot({1.0f, 0.0f});
  node.SetAnchoredPosition({-LOADING_MARGIN, LOADING_MARGIN});
  auto& image = node.gameObject().AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  image.preserveAspect = true;
  return node.gameObject();
}

}  // namespace

FadeImage::FadeImage() {
  SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  type = Type::Filled;
  fillMethod = engine::FillMethod::Radial360;
  fillOrigin = 2;
  fillClockwise = true;
}

void FadeImage::SetRange(float range) {
  cutoutRange = range;
  // Enabled first, since an earlier range of 0 may have switched the image off.
  SetEnabled(true);
  SetFillAmount(range);
  if (range <= 0.0f)
    SetEnabled(false);
}

std::vector<std::shared_ptr<engine::Sprite>> LoadingFrames() {
  std::vector<std::shared_ptr<engine::Sprite>> frames;
  for (int frame = 0; frame < LOADING_DOTS; ++frame)
    frames.push_back(std::make_shared<engine::Sprite>(DrawLoadingFrame(frame)));
  return frames;
}

Fade& BuildSceneCover(engine::Scene& scene) {
  engine::Canvas& canvas = engine::CreateCanvas(scene, "FadeCanvas");
  canvas.SetSortingOrder(COVER_SORTING_ORDER);
  engine::GameObject& root = canvas.gameObject();
  FadeImage& cover = BuildCover(root);
  engine::GameObject& loading = BuildLoadingImage(root);
  auto& animation = loading.AddComponent<SpriteAnimation>();
  animation.sprites = LoadingFrames();
  animation.totalTime = LOADING_LOOP_SECONDS;
  animation.playOnAwake = false;
  // The animation does not play on awake, so the image gets its first frame here.
  loading.GetComponent<engine::Image>()->SetSprite(animation.sprites.front());

  auto& fade = root.AddComponent<Fade>();
  fade.fade = &cover;
  fade.imgLoading = &loading;
  fade.spriteAnimation = &animation;
  // Called after the cover pointer is set, so the range reaches the image and switches it off.
  fade.SetRange(0.0f);
  fade.ActivateAnim(false);
  return fade;
}
