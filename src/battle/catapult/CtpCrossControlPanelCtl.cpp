/*
 * Keeps the slider's pixel height and the catapult's world height in step, converting through the
 * main camera both ways. A drag moves the slider first, within its limits, and derives the
 * catapult's height from it. LateUpdate goes the other way and derives the slider from the
 * catapult, after measuring the pixel limits again for the current camera.
 */
#include "battle/catapult/CtpCrossControlPanelCtl.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {
// The slider's pixels count from the bottom edge of the view.
float ViewBottom(const engine::Camera& camera) {
  // A camera at y = 2 with orthographic size 5 has its bottom edge at -3.
  return camera.gameObject().transform().position().y - camera.orthographicSize();
}
}  // namespace

CtpCrossControlPanelCtl::CtpCrossControlPanelCtl(engine::Transform& ctp,
                                                 engine::Transform& wallTopTfm,
                                                 engine::Transform& wallBottomTfm)
    : ctp_(&ctp), wallTopTfm_(&wallTopTfm), wallBottomTfm_(&wallBottomTfm) {}

void CtpCrossControlPanelCtl::Start() {
  rect_ = gameObject().GetComponent<engine::RectTransform>();
  // The world range is taken once, here; MeasureRange only converts it to pixels again, so walls
  // moved later do not change it.
  range_ = HeightRange::ForPicture(ctp_->gameObject(), *wallBottomTfm_, *wallTopTfm_);
  // Must precede MoveSliderBy, which would otherwise clamp to the initial limits of 0.
  MeasureRange();
  // A slider laid out outside the range starts at its nearest end.
  if (rect_)
    MoveSliderBy(0.0f);
  else
    MoveCatapult();
}

void CtpCrossControlPanelCtl::MeasureRange() {
  // Without a main camera the last pixel limits stay in force.
  if (engine::Camera* camera = engine::Camera::main()) {
    minY_ = camera->WorldToScreenPoint({0.0f, range_.WORLD_MIN_Y, 0.0f}).y;
    maxY_ = camera->WorldToScreenPoint({0.0f, range_.WORLD_MAX_Y, 0.0f}).y;
  }
  if (track) {
    track->SetAnchoredPosition({track->anchoredPosition().x, minY_});
    track->SetSizeDelta({track->sizeDelta().x, std::max(0.0f, maxY_ - minY_)});
  }
}

// Moves only the slider: the catapult keeps its height.
void CtpCrossControlPanelCtl::LateUpdate() {
  MeasureRange();
  FollowCatapult();
}

void CtpCrossControlPanelCtl::FollowCatapult() {
  engine::Camera* camera = engine::Camera::main();
  if (!rect_ || !camera)
    return;
  engine::Vector2 position = rect_->anchoredPosition();
  // Not clamped: the slider shows the catapult's real height, even one outside the range.
  position.y = HeightRange::WorldToPixels(ctp_->position().y - ViewBottom(*camera),
                                          camera->orthographicSize(),
                                          static_cast<float>(camera->pixelHeight()));
  rect_->SetAnchoredPosition(position);
}

void CtpCrossControlPanelCtl::OnDrag(engine::PointerEventData& data) {
  if (rect_)
    MoveSliderBy(data.delta.y);
}

void CtpCrossControlPanelCtl::MoveSliderBy(float dy) {
  engine::Vector2 position = rect_->anchoredPosition();
  // std::clamp needs a lower limit no higher than the upper one; limits of 100 and 80 thus become
  // 100 and 100.
  position.y = std::clamp(position.y + dy, minY_, std::max(minY_, maxY_));
  rect_->SetAnchoredPosition(position);
  MoveCatapult();
}

void CtpCrossControlPanelCtl::MoveCatapult() {
  engine::Camera* camera = engine::Camera::main();
  if (!rect_ || !camera)
    return;
  engine::Vector3 position = ctp_->position();
  position.y = ViewBottom(*camera) +
               HeightRange::PixelsToWorld(rect_->anchoredPosition().y, camera->orthographicSize(),
                                          static_cast<float>(camera->pixelHeight()));
  ctp_->SetPosition(position);
}
