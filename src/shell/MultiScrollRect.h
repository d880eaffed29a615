// A scroll view inside another one: a drag that starts mostly across this view's direction
// (more vertical than horizontal) is handed to the outer view, so a row of pictures in a list
// still lets the list scroll.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/ScrollRect.h"

class MultiScrollRect : public engine::ScrollRect {
 public:
  // The outer view; null: the nearest scroll view above this one.
  engine::ScrollRect* parentScrollRect = nullptr;

  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  enum class Owner { Undecided, Self, Parent };

  // Fixes the owner once the movement since the press leans one way.
  void DecideOwner(engine::Vector2 position);
  engine::ScrollRect* Parent();
  void HandToParent(engine::PointerEventData& data);

  engine::Vector2 pressPosition_{};
  Owner owner_ = Owner::Undecided;
  bool parentDragging_ = false;
};
