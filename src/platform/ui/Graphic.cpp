/*
 * Blends a graphic's own colour, control tint and group alpha, and lets subclasses request a new
 * layout when their content changes.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Color Graphic::DrawColor(float groupAlpha) const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
          color_.a * tint_.a * groupAlpha};
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

void Graphic::MarkLayoutDirty() const {
  // On an object without a RectTransform there is nothing to lay out, so the call does nothing.
  if (RectTransform* rt = rectTransform())
    LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace engine
