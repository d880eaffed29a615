/*
 * Stretches a sprite vertically, once at Start, to match a text's height. Start measures the
 * sprite's current world height, asks TargetHeight for the wanted one and scales the local y by
 * their ratio. Later changes of the text are not followed.
 */
#include "shell/FitSpriteToText.h"

#include <fmt/format.h>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
std::logic_error Missing(const char* what, const engine::GameObject& object) {
  return std::logic_error(fmt::format("FitSpriteToText: no {} for \"{}\"", what, object.name()));
}
}  // namespace

void FitSpriteToText::Start() {
  if (!text)
    throw Missing("text", gameObject());
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite())
    throw Missing("sprite", gameObject());
  engine::Vector3 scale = transform().localScale();
  // The absolute value keeps the height positive when a parent is mirrored in y.
  float spriteHeight = renderer->sprite()->worldSize().y * std::fabs(transform().lossyScale().y);
  // Also guards the division below.
  if (spriteHeight <= 0.0f)
    throw Missing("sprite height", gameObject());
  // A sprite 2 units high with a target of 3 has its y-scale multiplied by 1.5.
  transform().SetLocalScale({scale.x, scale.y * TargetHeight() / spriteHeight, scale.z});
}

float FitSpriteToText::TargetHeight() const {
  return text->preferredHeight() * CanvasScaleY() + padding;
}

float FitSpriteToText::CanvasScaleY() const {
  if (rtCanvas)
    return rtCanvas->transform().lossyScale().y;
  engine::RectTransform* textRect = text->rectTransform();
  engine::Canvas* root = textRect ? textRect->rootCanvas() : nullptr;
  // Without any canvas the text's height counts directly as world units.
  return root ? root->transform().lossyScale().y : 1.0f;
}
