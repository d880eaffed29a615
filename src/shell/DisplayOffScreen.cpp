/*
 * Shifts its object once, by y along the vertical axis.
 */
#include "shell/DisplayOffScreen.h"

#include "platform/core/Transform.h"

void DisplayOffScreen::Start() {
  transform().Translate({0.0f, y, 0.0f});
}
