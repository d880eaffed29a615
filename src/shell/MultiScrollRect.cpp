#include "shell/MultiScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"

void MultiScrollRect::OnInitializePotentialDrag(engine::PointerEventData& data) {
  ScrollRect::OnInitializePotentialDrag(data);
  if (engine::ScrollRect* parent = Parent())
    parent->OnInitializePotentialDrag(data);  // a finger on the row stops the list too
  pressPosition_ = data.position;
  owner_ = Owner::Undecided;
  parentDragging_ = false;
}

void MultiScrollRect::OnBeginDrag(engine::PointerEventData& data) {
  // Begun here, not once the direction is fixed, so that a drag that stays here moves the
  // content from where it began.
  ScrollRect::OnBeginDrag(data);
}

void MultiScrollRect::OnDrag(engine::PointerEventData& data) {
  if (owner_ == Owner::Undecided)
    DecideOwner(data.position);
  switch (owner_) {
    case Owner::Undecided:
      return;  // as much across as along: wait
    case Owner::Self:
      ScrollRect::OnDrag(data);
      return;
    case Owner::Parent:
      HandToParent(data);
      return;
  }
}

void MultiScrollRect::OnEndDrag(engine::PointerEventData& data) {
  if (owner_ == Owner::Parent) {
    if (parentDragging_)
      Parent()->OnEndDrag(data);
  } else {
    ScrollRect::OnEndDrag(data);
  }
  owner_ = Owner::Undecided;
  parentDragging_ = false;
}

void MultiScrollRect::DecideOwner(engine::Vector2 position) {
  engine::Vector2 moved = position - pressPosition_;
  float across = std::fabs(moved.y);
  float along = std::fabs(moved.x);
  if (across == along)
    return;
  owner_ = along < across ? Owner::Parent : Owner::Self;
  if (owner_ == Owner::Parent) {
    engine::PointerEventData released;
    ScrollRect::OnEndDrag(released);  // this view lets go of the drag it began
  }
}

engine::ScrollRect* MultiScrollRect::Parent() {
  if (!parentScrollRect)
    if (engine::GameObject* above = gameObject().parent())
      parentScrollRect = above->GetComponentInParent<engine::ScrollRect>();
  return parentScrollRect;
}

void MultiScrollRect::HandToParent(engine::PointerEventData& data) {
  engine::ScrollRect* parent = Parent();
  if (!parent)
    return;
  if (!parentDragging_) {
    parent->OnBeginDrag(data);
    parentDragging_ = true;
  }
  parent->OnDrag(data);
}
