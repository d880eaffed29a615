// Local records a new player starts with.
#pragma once

// Creates the unit production record when its file does not exist: one entry for the barbarian
// with the production capacity of a fresh production meta (55). Returns whether it created it.
bool SetUnitProductionIfDefault();
