// The computer-made rivals an embedded backend starts with, so that online battles find
// opponents on a single machine: each defends one of the stage fortresses with that stage's
// levels. Each is read from the packaged stage data only when the backend does not have it yet.
#pragma once

#include <vector>

#include "platform/backend/EmbeddedBackend.h"

std::vector<engine::EmbeddedBackend::RivalSource> EmbeddedRivals();
