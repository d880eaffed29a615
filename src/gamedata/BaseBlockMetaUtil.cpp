/*
 * Turns each listed block ID into a deferred factory, so blocks are created only when the registry
 * is first built, not here.
 */
#include "gamedata/BaseBlockMetaUtil.h"

#include "gamedata/blocks/BlockMetaFactory.h"

namespace {

std::vector<BaseMetaUtil<AbsBlockMeta>::Factory> AllBlockKinds() {
  std::vector<BaseMetaUtil<AbsBlockMeta>::Factory> factories;
  for (int id : BlockMetaIds())
    factories.push_back([id] { return CreateBlockMeta(id); });
  return factories;
}

}  // namespace

BaseBlockMetaUtil::BaseBlockMetaUtil() : BaseMetaUtil(AllBlockKinds(), &AbsBlockMeta::ID) {}
