// The computer-made rivals an embedded backend starts with, so that online battles find
// opponents on a single machine: each defends one of the stage fortresses with that stage's
// levels.
#pragma once

#include <vector>

#include "backend/core/Service.h"

std::vector<backend::Service::Rival> EmbeddedRivals();
