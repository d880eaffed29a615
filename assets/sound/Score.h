// Music as data: instruments, notes in beats, drum hits, and the renderer that turns a score
// into stereo samples. A looping score wraps its tails around, so its end runs into its start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/Effect.h"
#include "assets/sound/Synth.h"

namespace sound {

struct Instrument {
  Wave wave;
  float level;
  float pan = 0.0f;  // -1 left .. 1 right
  double attack = 0.01;
  double decay = 0.0;  // seconds for the level to fall by e (0: held)
  double release = 0.1;
  FilterMode filter = FilterMode::None;
  double cutoff = 2000.0;
  float resonance = 0.7f;
  double detuneCents = 0.0;  // a second voice this far above (0: none)
  double vibratoHz = 0.0;
  double vibratoSemitones = 0.0;
  double vibratoDelay = 0.2;  // seconds into the note
};

struct Note {
  double beat;
  double beats;
  double midi;
  float velocity = 1.0f;
};

struct Part {
  Instrument instrument;
  std::vector<Note> notes;
};

struct Hit {
  double beat;
  float velocity = 1.0f;
};

struct DrumPart {
  EffectRecipe sound;
  float pan;
  std::vector<Hit> hits;
};

struct Echo {
  double beats = 0.0;  // 0: none
  float feedback = 0.0f;
  float mix = 0.0f;
};

struct Score {
  std::string name;
  double bpm;
  double beats;  // length
  bool loop;
  float peak;
  Echo echo;
  std::vector<Part> parts;
  std::vector<DrumPart> drums;
};

// Interleaved stereo samples, exactly the score's length, normalised to its peak.
std::vector<float> RenderScore(const Score& score);
// The score's length in stereo frames, without rendering it.
std::size_t ScoreFrames(const Score& score);

// Notes from text: "A4:1 C#5:.5 r:.5" (name and octave, or r for a rest, then beats), the
// first starting at `beat`. Throws std::invalid_argument naming a token it cannot read.
std::vector<Note> ParseNotes(std::string_view text, double beat = 0.0);

// Chord tones from a name ("F", "Dm", "Bb", "C#m"): root, third and fifth as MIDI numbers with
// the root in `octave`. Throws std::invalid_argument naming an unknown chord.
std::vector<int> ChordTones(std::string_view chord, int octave);

}  // namespace sound
