/*
 * Removes its own object from the scene once Start runs.
 */
#include "shell/DisplayEnvironment.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void DisplayEnvironment::Start() {
  gameObject().scene().Destroy(gameObject());
}
