// The name tables are header-only; this unit keeps them compiled with the game.
#include "shell/LayerName.h"
#include "shell/PathConst.h"
#include "shell/TagName.h"

static_assert(LayerName::EnemyBlockerMask == 262144);
static_assert(LayerName::WallBottomMask == 1024);
