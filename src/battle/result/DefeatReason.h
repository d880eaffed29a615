// Why a battle was lost: the clock ran out, every unit the player brought died, or the player
// gave up.
#pragma once

enum class DefeatReason { TimeUp, ArmyLost, Surrender };
