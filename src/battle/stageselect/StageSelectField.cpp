/*
 * Creates the objects a field needs under the names the field initializer expects, then lets that
 * initializer lay them out and provide the crystal. All sizes derive from half the view's width,
 * called the distance, and half its height. ExecAsync measures the view, registers the battle
 * templates, builds the backgrounds and then waits for the initializer. Pictures are requested
 * through BattlePictures under keys that carry their pixel size.
 */
#include "battle/stageselect/StageSelectField.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "assets/art/BattleArt.h"
#include "battle/TeamDto.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/TiledPicture.h"
#include "battle/templates/BattlePictures.h"
#include "battle/templates/BattleTemplates.h"
#include "platform/core/Assets.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "shell/SoundAction.h"

namespace {

// Walls are boundaries only: thick enough that nothing slips through, drawn by nobody.
constexpr float kWallThickness = 1.0f;
constexpr float kWallHeight = 20.0f;

// `at` places the object and `offset` shifts just its collider, so the object can sit on the
// wall's inner edge while the box extends outwards. The wall gets a TiledPicture but no renderer;
// Dress adds one for the floor.
engine::GameObject& AddWall(engine::Scene& scene, engine::GameObject& walls, const char* name,
                            engine::Vector3 at, engine::Vector2 box, engine::Vector2 offset) {
  engine::GameObject& wall = scene.CreateObject(name, &walls);
  wall.transform().SetPosition(at);
  auto& collider = wall.AddComponent<engine::BoxCollider2D>();
  collider.SetSize(box);
  collider.SetOffset(offset);
  wall.AddComponent<TiledPicture>();
  return wall;
}

// A picture drawn for the size the layout gives it, with that size on its TiledPicture.
void Dress(engine::GameObject& object, engine::Vector2 size, Picture picture) {
  // The object must already have a TiledPicture, since the pointer is used unchecked. AddWall adds
  // it for the floor, and BuildBackgrounds adds it to the backdrop before dressing it.
  object.AddComponent<engine::SpriteRenderer>(std::move(picture));
  object.GetComponent<TiledPicture>()->SetSize(size);
}

// Rounds up, so a fractional size gives a picture that is at least as large as the area to fill.
int Pixels(float units) {
  return static_cast<int>(std::ceil(units * BattleArt::PIXELS_PER_UNIT));
}

// The key holds the width alone because the one caller passes a fixed height. A ground of another
// height would need it in the key, as the backdrop does.
Picture GroundPicture(engine::Vector2 size) {
  return BattlePictures::Get("stage_select/ground/" + std::to_string(Pixels(size.x)),
                             [size] { return BattleArt::Ground(Pixels(size.x), Pixels(size.y)); });
}

Picture BackdropPicture(engine::Vector2 size) {
  return BattlePictures::Get(
      "stage_select/backdrop/" + std::to_string(Pixels(size.x)) + "x" +
          std::to_string(Pixels(size.y)),
      [size] { return BattleArt::Background(Pixels(size.x), Pixels(size.y)); });
}

// The objects the field initializer looks up, in the sizes it will give them.
void BuildBackgrounds(engine::Scene& scene, float distance, float viewHalfHeight) {
  engine::GameObject& backgrounds = scene.CreateObject("Backgrounds");
  engine::GameObject& walls = scene.CreateObject("walls", &backgrounds);
  // At a distance of 9 the floor's collider is 23 wide, its picture 33 and the backdrop 18, so
  // both floor measures reach past the view's edges.
  const float floorWidth = 2.0f * distance + 5.0f;
  const engine::Vector2 horizontal{floorWidth, kWallThickness};
  const engine::Vector2 vertical{kWallThickness, kWallHeight};
  // The box hangs half its thickness below the object, so its top edge is exactly GROUND_TOP: it
  // fills -3.6 to -2.6.
  engine::GameObject& floor =
      AddWall(scene, walls, "wall_bottom", {0.0f, StageSelectField::GROUND_TOP, 0.0f}, horizontal,
              {0.0f, -kWallThickness / 2.0f});
  const engine::Vector2 groundSize{2.0f * distance + 15.0f,
                                   FieldInitializer::WALL_BOTTOM_SPRITE_HEIGHT};
  Dress(floor, groundSize, GroundPicture(groundSize));
  // With a view half height of 5 the object sits at 6 and the box fills 6 to 7, a full unit above
  // the visible area.
  AddWall(scene, walls, "wall_top", {0.0f, viewHalfHeight + kWallThickness, 0.0f}, horizontal,
          {0.0f, kWallThickness / 2.0f});
  // Half the height is added so that the walls rise from the floor's top: they span -2.6 to 17.4.
  // Both are created at x 0, not at their sides.
  for (const char* side : {"wall_left", "wall_right"})
    AddWall(scene, walls, side, {0.0f, StageSelectField::GROUND_TOP + kWallHeight / 2.0f, 0.0f},
            vertical, {});
  engine::GameObject& backdrop = scene.CreateObject("Background", &backgrounds);
  backdrop.transform().SetPosition({0.0f, 0.0f, 0.0f});
  backdrop.AddComponent<TiledPicture>();
  const engine::Vector2 backdropSize{2.0f * distance, 2.0f * viewHalfHeight};
  Dress(backdrop, backdropSize, BackdropPicture(backdropSize));
  // A negative order keeps the backdrop behind sprites with a higher one.
  backdrop.GetComponent<engine::SpriteRenderer>()->SetSortingOrder(-10);
}

}  // namespace

// A 16:9 screen with an orthographic size of 5 gives about 8.89.
float StageSelectField::DefenceWallDistance() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    throw std::logic_error("StageSelectField: no main camera");
  return engine::Screen::Get().aspect() * camera->orthographicSize();
}

engine::Task<void> StageSelectField::ExecAsync(engine::Scene& scene) {
  // Measured first, so a scene without a main camera throws before anything has been created.
  const float distance = DefenceWallDistance();
  RegisterBattleTemplates(engine::Engine::Current().GetSystem<engine::Assets>());
  engine::GameObject& field = scene.CreateObject(NAME);
  // The field may be destroyed while the layout is awaited, which would leave the `field`
  // reference dangling. This weak handle is what tells afterwards whether it may still be used.
  std::weak_ptr<void> alive = field.lifetime();
  BuildBackgrounds(scene, distance, engine::Camera::main()->orthographicSize());
  FieldInitializer layout(std::make_shared<AllyTeamDto>(), distance,
                          [] { return SoundAction::Instance(); });
  co_await layout.ExecAsync();
  // The lifetime is tested before `field` is touched, and a layout that produced no crystal is
  // left as it is.
  if (!alive.expired() && layout.Crystal())
    layout.Crystal()->SetParent(&field);
}
