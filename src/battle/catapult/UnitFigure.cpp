/*
 * Builds figures that have a unit's pictures and nothing else. Create makes a temporary instance
 * under an inactive root, copies its pictures into a child and destroys the instance. That child
 * is then the source of all further copies, including those made by the templates that TemplateOf
 * returns.
 */
#include "battle/catapult/UnitFigure.h"

#include <string>

#include "assets/art/BattleArt.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Transform.h"

namespace {

void CopyRenderer(const engine::SpriteRenderer& from, engine::GameObject& to) {
  auto& renderer = to.AddComponent<engine::SpriteRenderer>(from.sprite());
  renderer.SetColor(from.color());
  renderer.SetFlipX(from.flipX());
  renderer.SetFlipY(from.flipY());
  renderer.SetSortingOrder(from.sortingOrder());
  renderer.SetSortingLayerName(from.sortingLayerName());
  renderer.SetDrawMode(from.drawMode());
  renderer.SetSize(from.size());
}

// Searches depth first. A renderer without a sprite does not count, while inactive children are
// searched like active ones.
bool ShowsAPicture(const engine::GameObject& object) {
  auto* renderer = object.GetComponent<engine::SpriteRenderer>();
  if (renderer && renderer->sprite())
    return true;
  for (const engine::GameObject* child : object.children())
    if (ShowsAPicture(*child))
      return true;
  return false;
}

// Uses the first idle frame of the kind; with no frames the figure stays without a picture.
void AddStandingPicture(const AbsUnitMeta& meta, engine::GameObject& figure) {
  auto frames = BattleArt::UnitFrames(meta.ID(), UnitPose::Idle);
  if (frames.empty())
    return;
  figure.AddComponent<engine::SpriteRenderer>(
      std::make_shared<const engine::Sprite>(std::move(frames.front())));
}

}  // namespace

namespace UnitFigure {

void CopyLook(const engine::GameObject& source, engine::GameObject& target) {
  // Only the renderer is taken from the source itself. Its transform and active state are not
  // copied, so the caller places the target.
  if (auto* renderer = source.GetComponent<engine::SpriteRenderer>())
    CopyRenderer(*renderer, target);
  for (const engine::GameObject* child : source.children()) {
    // Skipping the child here also drops everything below it.
    if (child->name() == UNIT_HEALTH_CANVAS)
      continue;
    engine::GameObject& copy = target.scene().CreateObject(child->name(), &target);
    const engine::Transform& from = child->transform();
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotationZ(from.localRotationZ());
    copy.transform().SetLocalScale(from.localScale());
    // Parts that are switched off in the source stay off in the copy.
    copy.SetActive(child->activeSelf());
    CopyLook(*child, copy);
  }
}

engine::GameObject& Create(const engine::Template& unitTemplate, const AbsUnitMeta& meta,
                           engine::GameObject& parent) {
  engine::Scene& scene = parent.scene();
  engine::GameObject& figure = scene.CreateObject("Figure" + std::to_string(meta.ID()), &parent);
  figure.SetActive(false);
  // Under the inactive figure the instance never wakes, so none of its behaviour runs.
  engine::GameObject& instance = unitTemplate.Instantiate(&figure);
  // TemplateOf and CtpMagazine::MountFigure find this child by its name, so the name must stay the
  // same in all three places.
  engine::GameObject& look = scene.CreateObject("Look", &figure);
  CopyLook(instance, look);
  // The pictures must be copied before this, as the instance is their source.
  scene.Destroy(instance);
  if (!ShowsAPicture(look))
    AddStandingPicture(meta, look);
  return figure;
}

std::shared_ptr<const engine::Template> TemplateOf(const engine::GameObject& figure) {
  const engine::GameObject* look = figure.Find("Look");
  // The template may outlive the figure, and the captured child is a bare pointer that does not
  // keep it alive. Once the figure's lifetime has expired, the template adds nothing to its root.
  std::weak_ptr<void> alive = figure.lifetime();
  return std::make_shared<engine::Template>(figure.name(), [look, alive](engine::GameObject& root) {
    if (look && !alive.expired())
      CopyLook(*look, root);
  });
}

}  // namespace UnitFigure
