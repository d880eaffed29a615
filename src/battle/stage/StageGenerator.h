// Builds a stored fortress into live blocks, weapon blocks and mini crystals on the defending
// side, mirrored from the editor's orientation and kept inside the field's craft area.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Observable.h"
#include "platform/core/Task.h"
#include "platform/core/Unit.h"
#include "storage/entity/CraftEntity.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine
class AbsBlockMeta;
class FieldInitializer;
class TeamDto;

class StageGenerator : public engine::Component {
 public:
  // Created objects, in record order; a destroyed one leaves a null entry.
  using ObjectList = std::vector<engine::GameObject*>;

  // Blocks are created under it (the scene root when null).
  engine::Transform* parent = nullptr;

  engine::Task<void> InitAsync(std::shared_ptr<TeamDto> teamDto, CraftEntity craftEntity,
                               std::shared_ptr<FieldInitializer> fieldInit);
  // Throws std::out_of_range for a piece whose id has no block meta.
  engine::Task<void> GenerateAsync(engine::Observable<engine::Unit> onInspector);
  engine::Task<engine::GameObject*> SpawnAsync(const AbsBlockMeta& blockMeta,
                                               engine::Vector3 position);
  engine::Task<engine::GameObject*> SpawnMiniCrystalAsync(engine::Vector3 position);
  // Destroys every object of both lists.
  void Reset();

  const ObjectList& BlockList() const { return *blockList_; }
  const ObjectList& MiniCrystalList() const { return *miniCrystalList_; }

 private:
  engine::Task<void> GenerateBlockAsync(const CraftItemEntity& item, float k,
                                        engine::Observable<engine::Unit> onInspector);
  void SetupMiniCrystal(engine::GameObject& crystal,
                        std::shared_ptr<const engine::Template> effect);
  static void Track(const std::shared_ptr<ObjectList>& list, engine::GameObject& object);

  std::shared_ptr<TeamDto> teamDto_;
  CraftEntity craftEntity_;
  std::shared_ptr<FieldInitializer> fieldInit_;
  std::shared_ptr<ObjectList> blockList_ = std::make_shared<ObjectList>();
  std::shared_ptr<ObjectList> miniCrystalList_ = std::make_shared<ObjectList>();
};
