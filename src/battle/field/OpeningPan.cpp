/*
 * Holds the camera at one end of its range, then eases it to where it stood before. Play stores
 * both ends and Update interpolates between them. Running out, a press and the battle's end all
 * close through Finish.
 */
#include "battle/field/OpeningPan.h"

#include <algorithm>
#include <limits>

#include "battle/StateObserver.h"
#include "battle/field/DragCamera.h"
#include "platform/core/Camera.h"
#include "platform/core/Ease.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void OpeningPan::Play() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  // Read before PlaceViewX moves the camera, or the pan would end where it begins.
  startX_ = camera->gameObject().transform().position().x;
  fromX_ = dragCamera_.ClampX(-std::numeric_limits<float>::max());
  elapsed_ = 0.0f;
  playing_ = true;
  gameObject().SetActive(true);
  DragCamera::PlaceViewX(fromX_);
}

void OpeningPan::Skip() {
  if (playing_)
    Finish();
}

void OpeningPan::Update() {
  if (!playing_)
    return;
  if (StateObserver::Instance().IsBattleEnd().Value()) {
    Finish();  // the result dialog takes over
    return;
  }
  elapsed_ += static_cast<float>(engine::Time::Get().deltaTime());
  // Negative during the hold, so clamped to 0; 2.2 s gives 0.5, 3.2 s ends it.
  const float t = std::clamp((elapsed_ - HOLD) / DURATION, 0.0f, 1.0f);
  if (t >= 1.0f) {
    Finish();
    return;
  }
  DragCamera::PlaceViewX(fromX_ +
                         (startX_ - fromX_) * engine::Evaluate(engine::Ease::InOutSine, t));
}

void OpeningPan::OnPointerDown(engine::PointerEventData&) {
  Skip();
}

void OpeningPan::Finish() {
  playing_ = false;
  DragCamera::PlaceViewX(startX_);
  gameObject().SetActive(false);
}
