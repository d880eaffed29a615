/*
 * Walks a tree of active UI nodes twice per axis: the first walk has enabled layout groups compute
 * their inputs, children first, and the second applies fitters and groups, parents first. Both
 * walks recurse through the same child filter, so an inactive child keeps its whole subtree out of
 * layout.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

template <class Fn>
void ForEachChildNode(RectTransform& node, Fn&& fn) {
  for (GameObject* child : node.gameObject().children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>())
        fn(*rt);
}

template <class T>
T* Enabled(const RectTransform& node) {
  T* t = node.GetComponent<T>();
  return t && t->enabled() ? t : nullptr;
}

void CalculateInputs(RectTransform& node, Axis axis) {
  ForEachChildNode(node, [axis](RectTransform& child) { CalculateInputs(child, axis); });
  if (auto* group = Enabled<LayoutGroup>(node))
    group->CalculateLayoutInput(axis);
}

void SetLayouts(RectTransform& node, Axis axis) {
  // The node's own fitter goes first, so its group lays out children after that size is settled.
  if (auto* fitter = Enabled<ContentSizeFitter>(node))
    fitter->SetLayout(axis);
  if (auto* group = Enabled<LayoutGroup>(node))
    group->SetLayout(axis);
  ForEachChildNode(node, [axis](RectTransform& child) { SetLayouts(child, axis); });
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  // A rect with no enabled canvas on or above it is ignored.
  if (Canvas* canvas = rect.rootCanvas())
    canvas->MarkLayoutDirty();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    CalculateInputs(root, axis);
    SetLayouts(root, axis);
  }
}

}  // namespace engine
