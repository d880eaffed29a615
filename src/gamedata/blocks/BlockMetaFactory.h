// Every block kind by id, for the registry and for reading level rows.
#pragma once

#include <memory>
#include <span>

#include "gamedata/blocks/AbsBlockMeta.h"

// The ids of all block kinds, ascending.
std::span<const int> BlockMetaIds();

// A new meta of the kind with this id, with its construction values. Throws
// std::invalid_argument naming an unknown id.
std::unique_ptr<AbsBlockMeta> CreateBlockMeta(int id);
