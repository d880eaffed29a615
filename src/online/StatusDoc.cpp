/*
 * Draws the battle seed for a StatusDoc created without one.
 */
#include "online/StatusDoc.h"

#include "online/OnlineRandom.h"

int StatusDoc::DEFAULT_BATTLE_RANDOM() {
  return OnlineRandom::Range(1, 11);
}
