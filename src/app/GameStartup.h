// What the game sets up once, before its first scene.
#pragma once

// Installs the embedded backend unless one is installed, applies the player's levels to the
// ally kinds, gives a new player the first unit stock, and starts paying any first-clear reward
// that an earlier run could not pay. Needs the engine's systems installed.
void StartGame();
