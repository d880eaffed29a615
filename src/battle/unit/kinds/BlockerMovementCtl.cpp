/*
 * Walks without ever choosing an attack state, shoving enemy facility blocks aside on the way.
 * Each walk step first probes a thin strip at the reach box's edge and shifts what IsPushable
 * accepts, then runs the inherited walk. The team data must be set beforehand, because the mask
 * and the layer come from it.
 */
#include "battle/unit/kinds/BlockerMovementCtl.h"

#include "battle/TeamDto.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "shell/TagName.h"

int BlockerMovementCtl::mask() const {
  return teamDto->EnemyFacilityLayerMask();
}

void BlockerMovementCtl::SetLayer() {
  gameObject().SetLayer(teamDto->AllyBlockerLayer());
}

bool BlockerMovementCtl::SetStatus() {
  const ActionState before = actionState();
  SetActionState(IsAirborne() ? ActionState::Idle : ActionState::Walk);
  // Reports only a change of state, so staying in Walk returns false.
  return actionState() != before;
}

void BlockerMovementCtl::ActivateWalk() {
  CharacterMovementCtl::ActivateWalk();
  SetMoving(true);
}

void BlockerMovementCtl::Walk() {
  PushBlocksAhead();
  CharacterMovementCtl::Walk();
}

// A thin vertical probe on the negative-x edge of the reach box.
void BlockerMovementCtl::PushBlocksAhead() {
  const engine::Vector2 at = BoxCenter(colliderOffset());
  const engine::Vector2 probeCenter{at.x - colliderSize().x / 2.0f, at.y};
  const engine::Vector2 probeSize{SIZE_X, colliderSize().y};
  // The height limits come from the blocker's own collider, not from the reach box that places the
  // probe.
  const engine::Rect own = collider2D->bounds();
  for (engine::Collider2D* hit :
       engine::Physics2D::OverlapBoxAll(probeCenter, probeSize, 0.0f, mask())) {
    if (IsPushable(*hit, own.y, own.yMax()))
      hit->transform().Translate({-power, 0.0f, 0.0f});
  }
}

bool BlockerMovementCtl::IsPushable(const engine::Collider2D& hit, float ownBottom,
                                    float ownTop) const {
  const engine::GameObject& object = hit.gameObject();
  if (object.CompareTag(TagName::Crystal) || object.CompareTag(TagName::MiniCrystal))
    return false;
  const auto* body = object.GetComponent<engine::BoxCollider2D>();
  if (!body)
    return false;
  const engine::Rect box = body->bounds();
  const float bottom = box.y;
  const float top = box.yMax();
  // Touching edges count as outside: for a blocker from 0 to 1, a block from 1 to 2 stays, while
  // one from 0.9 to 1.9 is pushed.
  const bool above = bottom >= ownTop && top >= ownTop;
  const bool below = top <= ownBottom && bottom <= ownBottom;
  return !above && !below;
}
