/*
 * Freezes the body's height and rotation on enabling, then pushes against gravity each physics
 * tick; without a Rigidbody2D it does nothing.
 */
#include "battle/unit/FlyCtl.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"

void FlyCtl::OnEnable() {
  rb_ = GetComponent<engine::Rigidbody2D>();
  if (!rb_)
    return;
  rb_->SetDrag(drag);
  rb_->SetFreezePositionY(true);
  rb_->SetFreezeRotation(true);
}

void FlyCtl::FixedUpdate() {
  if (rb_)
    rb_->AddForce(-engine::Physics2D::gravity());
}
