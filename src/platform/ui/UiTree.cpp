/*
 * Walks the node tree of a canvas to draw it, to place its transforms or to find the node under a
 * point. Each walk places the canvas first, then derives every child's rect from its parent's;
 * drawing and hit testing also carry a screen matrix and the group effect down. Drawing takes a
 * node before its children, so hit testing goes the opposite way. A child that is inactive or has
 * no RectTransform is left out together with its subtree.
 */
#include "platform/ui/UiTree.h"

#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// A node as resolved for one walk: rect is in its own units, toScreen maps those to pixels, and
// effect already includes the groups above it.
struct Node {
  RectTransform* rt;
  Affine2D toScreen;
  Rect rect;
  CanvasGroup::Effect effect;
};

// The first enabled clipper decides; disabled ones do not clip.
UiClipper* ClipperOn(const GameObject& object) {
  for (UiClipper* c : object.GetComponents<UiClipper>())
    if (c->enabled())
      return c;
  return nullptr;
}

std::optional<Node> ChildNode(const Node& parent, GameObject& child) {
  if (!child.activeSelf())
    return std::nullopt;
  auto* rt = child.GetComponent<RectTransform>();
  if (!rt)
    return std::nullopt;
  return Node{rt, parent.toScreen * rt->LocalMatrixIn(parent.rect), rt->RectIn(parent.rect),
              CanvasGroup::Combine(parent.effect, child)};
}

// The canvas maps its units to screen pixels, so world space under it is the screen.
void PlaceCanvas(Canvas& canvas) {
  float s = canvas.scaleFactor();
  Rect r = canvas.canvasRect();
  // Puts the canvas at the middle of the screen area: an 800 × 600 rect at scale 2 covers 1600 ×
  // 1200 pixels and is placed at (800, 600).
  canvas.transform().SetLocalPosition({r.width * s / 2.0f, r.height * s / 2.0f, 0.0f});
  canvas.transform().SetLocalScale({s, s, 1.0f});
}

// The canvas must have a RectTransform, which the callers check. It is placed before localToScreen
// is read, as the matrix depends on that.
Node RootNode(Canvas& canvas) {
  auto& rt = *canvas.GetComponent<RectTransform>();
  PlaceCanvas(canvas);
  return {&rt, rt.localToScreen(), rt.rect(), CanvasGroup::Combine({}, canvas.gameObject())};
}

// The draw walk's moves alone: the same nodes, in the same order, against the same parent rects.
void SyncChildren(const GameObject& object, const Rect& rect) {
  for (GameObject* child : object.children()) {
    if (!child->activeSelf())
      continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt)
      continue;
    const Rect childRect = rt->RectIn(rect);
    rt->SyncTransform(rect);
    SyncChildren(*child, childRect);
  }
}

// Splits the matrix into an unrotated box around the node's centre, an angle and a scale. A
// quarter turn at scale 2 has a = 0 and b = 2, which gives sx = 2 and 90 degrees; the determinant
// 4 gives scale 2.
ScreenBox BoxOf(const Node& node) {
  const Affine2D& m = node.toScreen;
  float sx = std::hypot(m.a, m.b);
  float sy = std::hypot(m.c, m.d);
  Vector2 c = ApplyPoint(m, node.rect.center());
  float w = node.rect.width * sx;
  float h = node.rect.height * sy;
  return {{c.x - w / 2.0f, c.y - h / 2.0f, w, h},
          std::atan2(m.b, m.a) * mathf::kRad2Deg,
          std::sqrt(std::fabs(m.Determinant()))};
}

Rect AabbOf(const Node& node) {
  return BoundsOf(node.toScreen, node.rect);
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x);
  float y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax());
  float y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not meet give a size of zero, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rects that only touch at an edge count as overlapping.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

class DrawWalk {
 public:
  explicit DrawWalk(UiDrawList& list) : list_(list) {}

  void Visit(const Node& node, const std::optional<Rect>& clip) {
    GameObject& object = node.rt->gameObject();
    ScreenBox box = BoxOf(node);
    UiClipper* clipper = ClipperOn(object);
    // The clipper's own graphics are drawn before its clip is pushed, so only the outer clip
    // applies to them.
    if (!clipper || clipper->showsOwnGraphic())
      DrawGraphics(object, box, node.effect, clip);
    std::optional<Rect> inner = clip;
    if (clipper) {
      Rect bounds = BoundsOf(box, AabbOf(node));
      // Nested clips are narrowed here, so each PushClip carries the full clip for what follows
      // it.
      inner = clip ? Intersect(*clip, bounds) : bounds;
      UiDrawCommand push;
      push.kind = UiDrawCommand::Kind::PushClip;
      push.clip = *inner;
      list_.push_back(std::move(push));
    }
    for (GameObject* child : object.children()) {
      if (auto childNode = ChildNode(node, *child)) {
        // Drawing places the transforms too, so they also match after a BuildDrawList without a
        // LateFrame.
        childNode->rt->SyncTransform(node.rect);
        Visit(*childNode, inner);
      }
    }
    // Pops exactly when a clip was pushed, which keeps the commands paired.
    if (clipper) {
      UiDrawCommand pop;
      pop.kind = UiDrawCommand::Kind::PopClip;
      list_.push_back(std::move(pop));
    }
  }

 private:
  // Axis-aligned nodes clip to their box; rotated ones to the box around their corners.
  static Rect BoundsOf(const ScreenBox& box, const Rect& aabb) {
    return box.rotationDegrees == 0.0f ? box.rect : aabb;
  }

  void DrawGraphics(GameObject& object, const ScreenBox& box, const CanvasGroup::Effect& effect,
                    const std::optional<Rect>& clip) {
    // Skips this node's graphics only; Visit still goes on to the children.
    if (effect.alpha <= 0.0f)
      return;
    // A rotated node is not skipped here, because box.rect does not show where its corners really
    // are.
    if (clip && box.rotationDegrees == 0.0f && !Overlaps(*clip, box.rect))
      return;
    for (const auto& component : object.components())
      if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled())
        g->AppendTo(list_, box, effect.alpha);
  }

  UiDrawList& list_;
};

bool HitsGraphic(const Node& node, Vector2 local) {
  // Alpha is not looked at, so a node too transparent to be drawn can still be hit.
  if (!node.effect.blocksRaycasts || !node.rect.Contains(local))
    return false;
  for (const auto& component : node.rt->gameObject().components())
    if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled() && g->raycastTarget())
      return true;
  return false;
}

GameObject* HitIn(const Node& node, Vector2 screenPoint) {
  GameObject& object = node.rt->gameObject();
  // Taking the point into the node's own space lets rotated and scaled nodes be tested against a
  // plain rect.
  Vector2 local = ApplyPoint(node.toScreen.Inverse(), screenPoint);
  // A miss on a clipper rules out its whole subtree. Without a clipper, children that reach
  // outside their parent's rect can still be hit.
  if (ClipperOn(object) && !node.rect.Contains(local))
    return nullptr;
  const auto& children = object.children();
  // Later children are drawn on top, so they are tried first and the node itself comes last.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto childNode = ChildNode(node, **it))
      if (GameObject* hit = HitIn(*childNode, screenPoint))
        return hit;
  return HitsGraphic(node, local) ? &object : nullptr;
}

}  // namespace

void AppendCanvasDrawList(Canvas& canvas, UiDrawList& list) {
  if (!canvas.GetComponent<RectTransform>())
    return;
  DrawWalk(list).Visit(RootNode(canvas), std::nullopt);
}

void SyncCanvasTransforms(Canvas& canvas) {
  auto* rt = canvas.GetComponent<RectTransform>();
  if (!rt)
    return;
  PlaceCanvas(canvas);
  SyncChildren(canvas.gameObject(), rt->rect());
}

GameObject* RaycastCanvas(Canvas& canvas, Vector2 screenPoint) {
  // RootNode dereferences the RectTransform, so a canvas without one has to stop here.
  if (!canvas.GetComponent<RectTransform>())
    return nullptr;
  return HitIn(RootNode(canvas), screenPoint);
}

}  // namespace engine
