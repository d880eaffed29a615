/*
 * Keeps the list of enabled canvases, converts between screen pixels and canvas units, and
 * combines the groups that fade or lock a subtree. OnEnable and OnDisable maintain the list, which
 * callers get by reference. canvasRect divides the screen by scaleFactor, which asks the
 * CanvasScaler on the same object.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

float Canvas::scaleFactor() const {
  const Screen& screen = Screen::Get();
  auto* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled())
    return 1.0f;
  return scaler->ScaleFactorFor(static_cast<float>(screen.width),
                                static_cast<float>(screen.height));
}

Rect Canvas::canvasRect() const {
  const Screen& screen = Screen::Get();
  float s = scaleFactor();
  float w = static_cast<float>(screen.width) / s;
  float h = static_cast<float>(screen.height) / s;
  return {-w / 2.0f, -h / 2.0f, w, h};
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent; a disabled canvas above doesn't count and the search goes on past it.
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled())
      return false;
  return true;
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
  return Registry();
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>())
    gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  Registry().push_back(this);
  layoutDirty_ = true;
}

void Canvas::OnDisable() {
  std::erase(Registry(), this);
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
  if (scaleMode == ScaleMode::ConstantPixelSize)
    return constantScaleFactor;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
      screenHeight <= 0.0f)
    return 1.0f;
  // Blends in logarithms, so doubling and halving weigh the same. A 3840 by 1080 screen against
  // 1920 by 1080 gives 1 and 0; a match of 0.5 yields 2^0.5, about 1.41.
  float logWidth = std::log2(screenWidth / referenceResolution.x);
  float logHeight = std::log2(screenHeight / referenceResolution.y);
  float blended = mathf::Lerp(logWidth, logHeight, matchWidthOrHeight);
  return std::exp2(blended);
}

CanvasGroup::Effect CanvasGroup::Combine(Effect parent, const GameObject& object) {
  Effect out = parent;
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled())
      continue;
    // Also discards groups handled earlier on this same object.
    if (group->ignoreParentGroups)
      out = Effect{};
    out.alpha *= group->alpha;
    out.interactable = out.interactable && group->interactable;
    out.blocksRaycasts = out.blocksRaycasts && group->blocksRaycasts;
  }
  return out;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent())
    chain.push_back(o);
  Effect effect;
  // From the root down, because ignoreParentGroups throws away what has been combined so far.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    effect = Combine(effect, **it);
  return effect;
}

}  // namespace engine
