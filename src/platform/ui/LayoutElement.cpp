/*
 * Answers what sizes a node asks for and notices when layout settings change. LayoutSizesOf starts
 * from the node's content, lets an enabled LayoutElement override single values and then puts the
 * results in order. A nested group's sizes are the ones it stored earlier, so inner groups must be
 * calculated before the group around them.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

namespace engine {

// Settings are plain fields without setters, so changes are found by comparing this frame's key
// with the last one. A setting missing from SettingsKey would change without a new layout.
void LayoutComponent::LateUpdate() {
  std::vector<float> key = SettingsKey();
  if (key == applied_)
    return;
  applied_ = std::move(key);
  MarkDirty();
}

void LayoutComponent::MarkDirty() const {
  if (auto* rt = GetComponent<RectTransform>())
    LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

std::vector<float> LayoutElement::SettingsKey() const {
  return {ignoreLayout ? 1.0f : 0.0f,
          minWidth,
          minHeight,
          preferredWidth,
          preferredHeight,
          flexibleWidth,
          flexibleHeight};
}

namespace {

// A disabled component counts as absent, so the next source of sizes is tried.
template <class T>
T* Enabled(const GameObject& object) {
  T* t = object.GetComponent<T>();
  return t && t->enabled() ? t : nullptr;
}

LayoutSizes ContentSizes(const GameObject& object, Axis axis) {
  bool horizontal = axis == Axis::Horizontal;
  // The group comes first, so a panel with both a group and a background image is sized by its
  // children, not by its sprite.
  if (auto* group = Enabled<LayoutGroup>(object))
    return group->sizes(axis);
  if (auto* text = Enabled<Text>(object))
    return {0.0f, horizontal ? text->preferredWidth() : text->preferredHeight(), 0.0f};
  if (auto* image = Enabled<Image>(object)) {
    Vector2 size = image->preferredSize();
    return {0.0f, horizontal ? size.x : size.y, 0.0f};
  }
  return {};
}

void Override(float& value, float setting) {
  if (setting >= 0.0f)
    value = setting;
}

}  // namespace

LayoutSizes LayoutSizesOf(const RectTransform& rect, Axis axis) {
  const GameObject& object = rect.gameObject();
  LayoutSizes sizes = ContentSizes(object, axis);
  if (auto* element = Enabled<LayoutElement>(object)) {
    bool horizontal = axis == Axis::Horizontal;
    Override(sizes.min, horizontal ? element->minWidth : element->minHeight);
    Override(sizes.preferred, horizontal ? element->preferredWidth : element->preferredHeight);
    Override(sizes.flexible, horizontal ? element->flexibleWidth : element->flexibleHeight);
  }
  // Raises preferred to an overridden min: min 120 with preferred 80 gives 120. The groups'
  // interpolation between the two relies on this order.
  sizes.preferred = std::max(sizes.min, sizes.preferred);
  sizes.flexible = std::max(0.0f, sizes.flexible);
  return sizes;
}

bool TakesPartInLayout(const RectTransform& rect) {
  if (!rect.gameObject().activeSelf())
    return false;
  auto* element = Enabled<LayoutElement>(rect.gameObject());
  return !(element && element->ignoreLayout);
}

}  // namespace engine
