// What the game sets up once, before its first scene.
#pragma once

#include <string>

// Installs the backend of this run unless one is installed: the remote one at `serverUrl`, or
// with an empty URL the embedded one in the data directory, seeded with its rivals. Then resets
// the process-wide state (player record, metas, back-stack) and applies the player's stored
// levels to the ally kinds. The start scene does the rest. Needs the engine's systems installed;
// StopGame must run before that engine goes.
void StartGame(const std::string& serverUrl);
// Closes the backend of this run.
void StopGame();
