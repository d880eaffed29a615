// The desktop audio backend on SDL_mixer.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine::sdl {

// Opens the audio device (44100 Hz stereo). When no device opens, logs one warning and returns
// the silent backend: the game carries on without sound.
std::unique_ptr<IAudioBackend> CreateSdlAudioBackend();

}  // namespace engine::sdl
