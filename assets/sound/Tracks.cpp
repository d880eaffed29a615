// The scores: home (calm, warm, F major), battle (driving, D minor), and the victory (C major)
// and defeat (falling, A minor) fanfares.
#include "assets/sound/Tracks.h"

#include <sstream>
#include <string>

namespace sound {

namespace {

using enum Wave;
using enum FilterMode;

// --- Building notes from chords and patterns ---

std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// Tone `index` of a chord's ladder: root, third, fifth, then the same an octave up, ...
int LadderTone(const std::vector<int>& chord, int index) {
  // Index 4 is the third an octave up: with D minor at 50, 53, 57 it gives 53 + 12 = 65. The index
  // must not be negative, as its remainder picks the tone.
  return chord[static_cast<std::size_t>(index % 3)] + 12 * (index / 3);
}

// Plays `pattern` over every chord of `progression` ("F Am Bb C"), one chord per
// `beatsPerChord`. Pattern tokens are ladder indices joined by + and a length in beats
// ("0+1+2:4", "0:.5", "r:1").
std::vector<Note> FromChords(std::string_view progression, double beatsPerChord, int octave,
                             std::string_view pattern, float velocity = 1.0f) {
  std::vector<Note> notes;
  double chordStart = 0.0;
  for (const std::string& name : Words(progression)) {
    std::vector<int> chord = ChordTones(name, octave);
    // Each chord starts on its own grid, whatever the pattern's length: a shorter pattern leaves a
    // gap before the next chord, a longer one overlaps it.
    double beat = chordStart;
    for (const std::string& token : Words(pattern)) {
      std::size_t colon = token.find(':');
      double beats = std::stod(token.substr(colon + 1));
      std::string tones = token.substr(0, colon);
      if (tones != "r") {
        // Tones joined by + share one start and length, so they sound together; `beat` moves on
        // only after the last of them, and for a rest as well.
        std::istringstream in(tones);
        for (std::string index; std::getline(in, index, '+');)
          notes.push_back(
              {beat, beats, static_cast<double>(LadderTone(chord, std::stoi(index))), velocity});
      }
      beat += beats;
    }
    chordStart += beatsPerChord;
  }
  return notes;
}

// Hits from a step pattern repeated `bars` times: X loud, x soft, anything else a rest.
std::vector<Hit> Steps(std::string_view pattern, int bars, double beatsPerStep = 0.25,
                       double beatsPerBar = 4.0) {
  std::vector<Hit> hits;
  // Sixteen steps of 0.25 fill the 4 beats of a bar; step 8 of bar 2, both counted from 0, falls
  // on 2 * 4 + 8 * 0.25 = beat 10.
  for (int bar = 0; bar < bars; ++bar)
    for (std::size_t i = 0; i < pattern.size(); ++i)
      if (pattern[i] == 'X' || pattern[i] == 'x')
        hits.push_back({bar * beatsPerBar + static_cast<double>(i) * beatsPerStep,
                        pattern[i] == 'X' ? 1.0f : 0.55f});
  return hits;
}

std::vector<Hit> At(std::initializer_list<double> beats, float velocity = 1.0f) {
  std::vector<Hit> hits;
  for (double beat : beats)
    hits.push_back({beat, velocity});
  return hits;
}

// --- The drum kit ---

EffectRecipe Drum(std::string_view name, float level, std::vector<Layer> layers) {
  // `level` becomes the recipe's peak, applied to the sum of the layers, so changing it leaves
  // their balance alone. `name` is kept as a view, so callers pass literals, which outlive the
  // recipe.
  return {name, level, std::move(layers)};
}

// The falling sine is the body, and 20 ms of dull noise gives the click at the start. Each drum's
// noise has its own seed, so no two start from the same sequence.
EffectRecipe Kick(float level) {
  return Drum("kick", level,
              {{.wave = Sine, .pitch = {140, 45}, .envelope = {0.002, 0.3, 2.5}, .level = 1.0f},
               {.wave = Noise,
                .envelope = {0.001, 0.02, 2},
                .level = 0.3f,
                .filter = LowPass,
                .cutoff = {900, 900},
                .seed = 41}});
}
EffectRecipe Snare(float level) {
  return Drum("snare", level,
              {{.wave = Triangle, .pitch = {200, 160}, .envelope = {0.001, 0.12, 2}, .level = 0.6f},
               {.wave = Noise,
                .envelope = {0.001, 0.18, 2},
                .level = 1.0f,
                .filter = BandPass,
                .cutoff = {1800, 1800},
                .resonance = 0.8f,
                .seed = 42}});
}
// 6500 Hz is close to the highest cutoff Filter uses, 44100 / 6.5 or about 6785 Hz; a higher one
// would be held there.
EffectRecipe Hat(float level) {
  return Drum("hat", level,
              {{.wave = Noise,
                .envelope = {0.001, 0.05, 3},
                .level = 1.0f,
                .filter = HighPass,
                .cutoff = {6500, 6500},
                .seed = 43}});
}
EffectRecipe Shaker(float level) {
  return Drum("shaker", level,
              {{.wave = Noise,
                .envelope = {0.012, 0.07, 2},
                .level = 1.0f,
                .filter = BandPass,
                .cutoff = {5000, 5000},
                .resonance = 1.0f,
                .seed = 44}});
}
// The resonance of 2 lowers the filter's damping to 0.5, which narrows the noise around 2500 Hz.
EffectRecipe Rim(float level) {
  return Drum("rim", level,
              {{.wave = Triangle, .pitch = {900, 900}, .envelope = {0.001, 0.03, 2}, .level = 0.7f},
               {.wave = Noise,
                .envelope = {0.001, 0.03, 2},
                .level = 0.5f,
                .filter = BandPass,
                .cutoff = {2500, 2500},
                .resonance = 2.0f,
                .seed = 45}});
}
EffectRecipe Crash(float level) {
  return Drum("crash", level,
              {{.wave = Noise,
                .envelope = {0.002, 1.2, 2.5},
                .level = 1.0f,
                .filter = HighPass,
                .cutoff = {5000, 5000},
                .seed = 46}});
}
// At 0.35 s it outlasts the quarter-beat spacing of the battle fills, about 0.11 s, so successive
// hits overlap and add up.
EffectRecipe Tom(float level) {
  return Drum("tom", level,
              {{.wave = Sine, .pitch = {160, 90}, .envelope = {0.002, 0.35, 2}, .level = 1.0f},
               {.wave = Noise,
                .envelope = {0.001, 0.05, 2},
                .level = 0.3f,
                .filter = LowPass,
                .cutoff = {600, 600},
                .seed = 47}});
}

// --- The scores ---

Score Home() {
  // Eight chords of 4 beats fill the 32 beats of the score, as do the melody and the 8 drum bars.
  // Change one length and the others must follow, or the loop gets a gap or wraps notes over its
  // start.
  constexpr std::string_view kChords = "F Am Bb C F Dm Gm C";
  // The 1 s release overlaps the next chord's 0.5 s attack, so the chords melt into each other;
  // the last one wraps round and covers the first attack of the loop.
  Instrument pad{.wave = Saw,
                 .level = 0.16f,
                 .attack = 0.5,
                 .release = 1.0,
                 .filter = LowPass,
                 .cutoff = 1000,
                 .detuneCents = 8};
  Instrument keys{
      .wave = Sine, .level = 0.2f, .pan = -0.35f, .attack = 0.005, .decay = 0.5, .release = 0.3};
  Instrument bass{.wave = Triangle,
                  .level = 0.5f,
                  .attack = 0.01,
                  .release = 0.12,
                  .filter = LowPass,
                  .cutoff = 700};
  // A half-beat note is held for 0.36 s, so with a vibrato delay of 0.25 s it is mostly steady,
  // while longer notes waver.
  Instrument flute{.wave = Triangle,
                   .level = 0.38f,
                   .pan = 0.2f,
                   .attack = 0.05,
                   .release = 0.3,
                   .filter = LowPass,
                   .cutoff = 2800,
                   .vibratoHz = 5.0,
                   .vibratoSemitones = 0.12,
                   .vibratoDelay = 0.25};
  // Part and drum levels count only against each other, since RenderScore scales the mix to
  // `peak`. The echo follows after 0.75 beat, about 0.54 s, and each repeat feeds 0.3 of itself
  // into the next.
  return {
      .name = "home",
      .bpm = 84,
      .beats = 32,
      .loop = true,
      .peak = 0.6f,
      .echo = {.beats = 0.75, .feedback = 0.3f, .mix = 0.22f},
      .parts = {{pad, FromChords(kChords, 4, 3, "0+1+2:4")},
                {keys, FromChords(kChords, 4, 4, "0:.5 1:.5 2:.5 3:.5 4:.5 3:.5 2:.5 1:.5")},
                {bass, FromChords(kChords, 4, 2, "0:1.5 0:.5 2:1 0:1")},
                {flute, ParseNotes("A4:1 C5:1 F5:1.5 E5:.5  E5:1 C5:1 A4:2 "
                                   "D5:1 F5:1 D5:1 Bb4:1  C5:1.5 Bb4:.5 A4:1 G4:1 "
                                   "A4:1 C5:1 F5:1 A5:1  F5:1.5 E5:.5 D5:2 "
                                   "Bb4:1 D5:1 G5:1 F5:1  E5:1.5 D5:.5 C5:2")}},
      .drums = {{Kick(0.5f), 0.0f, Steps("X.......x.......", 8)},
                {Shaker(0.12f), 0.3f, Steps("x.X.x.X.x.X.x.X.", 8)},
                {Rim(0.16f), -0.2f, Steps("....X.......X...", 8)}},
  };
}

Score Battle() {
  // Sixteen chords of 4 beats match the 64 beats, the 16 drum bars and the melody, where each line
  // of text is one bar. Both A chords are major, and the melody takes C#5 over them.
  constexpr std::string_view kChords = "Dm Dm Bb C Dm Dm Bb A Gm Bb F C Dm Bb C A";
  Instrument bass{.wave = Saw,
                  .level = 0.4f,
                  .attack = 0.005,
                  .release = 0.05,
                  .filter = LowPass,
                  .cutoff = 800,
                  .resonance = 1.3f};
  // The pattern uses tones 0, 2 and 3: root, fifth and upper root. Without the third, the same
  // shape suits major and minor chords alike.
  Instrument stabs{.wave = Saw,
                   .level = 0.15f,
                   .pan = -0.25f,
                   .attack = 0.005,
                   .release = 0.1,
                   .filter = LowPass,
                   .cutoff = 1800,
                   .detuneCents = 10};
  // Sixteen quarter-beats per chord: three climbs through tones 0 to 3, then 4 down to 1, which
  // leads back to 0 at the next chord.
  Instrument arp{.wave = Triangle,
                 .level = 0.12f,
                 .pan = -0.5f,
                 .attack = 0.003,
                 .decay = 0.15,
                 .release = 0.05};
  Instrument lead{.wave = Square,
                  .level = 0.28f,
                  .pan = 0.2f,
                  .attack = 0.008,
                  .release = 0.08,
                  .filter = LowPass,
                  .cutoff = 3200,
                  .detuneCents = 5,
                  .vibratoHz = 6.0,
                  .vibratoSemitones = 0.1,
                  .vibratoDelay = 0.15};
  // The crash marks every 16 beats, and the toms fill the last beat before the halfway point and
  // before the loop's end. The tom at 63.75 rings past beat 64 and wraps into the start.
  return {
      .name = "battle",
      .bpm = 140,
      .beats = 64,
      .loop = true,
      .peak = 0.6f,
      .echo = {.beats = 0.5, .feedback = 0.2f, .mix = 0.1f},
      .parts = {{bass, FromChords(kChords, 4, 2, "0:.5 0:.5 0:.5 0:.5 0:.5 0:.5 2:.5 3:.5")},
                {stabs, FromChords(kChords, 4, 3, "0+2+3:.75 r:.75 0+2+3:.5 r:1 0+2+3:.5 r:.5")},
                {arp, FromChords(kChords, 4, 4,
                                 "0:.25 1:.25 2:.25 3:.25 0:.25 1:.25 2:.25 3:.25 "
                                 "0:.25 1:.25 2:.25 3:.25 4:.25 3:.25 2:.25 1:.25")},
                {lead, ParseNotes("D5:.5 D5:.5 A4:.5 D5:.5 F5:1 E5:.5 D5:.5 "
                                  "E5:.5 F5:.5 G5:.5 F5:.5 E5:1 A4:1 "
                                  "F5:.5 F5:.5 D5:.5 F5:.5 Bb5:1 A5:.5 G5:.5 "
                                  "A5:1.5 G5:.5 E5:1 C5:1 "
                                  "D5:.5 D5:.5 A4:.5 D5:.5 F5:1 E5:.5 D5:.5 "
                                  "E5:.5 F5:.5 G5:.5 A5:.5 F5:1 D5:1 "
                                  "D5:.5 F5:.5 Bb5:1 A5:.5 G5:.5 F5:1 "
                                  "E5:1 C#5:1 E5:.5 G5:.5 A5:1 "
                                  "Bb5:1 A5:.5 G5:.5 D5:1 G5:1 "
                                  "F5:1.5 D5:.5 Bb4:1 D5:1 "
                                  "C5:.5 F5:.5 A5:.5 C6:.5 A5:1 F5:1 "
                                  "G5:1.5 E5:.5 C5:1 E5:1 "
                                  "F5:.5 E5:.5 D5:.5 E5:.5 F5:1 A5:1 "
                                  "Bb5:.5 A5:.5 G5:.5 F5:.5 D5:1 F5:1 "
                                  "E5:.5 F5:.5 G5:.5 E5:.5 C5:1 G5:1 "
                                  "A5:1 G5:.5 F5:.5 E5:1 C#5:1")}},
      .drums = {{Kick(0.7f), 0.0f, Steps("X.....X.X.....x.", 16)},
                {Snare(0.5f), 0.1f, Steps("....X.......X...", 16)},
                {Hat(0.14f), 0.35f, Steps("x.X.x.X.x.X.x.X.", 16)},
                {Crash(0.25f), -0.3f, At({0, 16, 32, 48})},
                {Tom(0.45f), -0.15f, At({31, 31.25, 31.5, 31.75, 63, 63.25, 63.5, 63.75}, 0.8f)}},
  };
}

Score Victory() {
  // One beat is 0.4 s here, so the vibrato's 0.4 s delay leaves the run-up steady; the last note,
  // held for 4.5 beats, is the one with time to waver.
  Instrument brass{.wave = Saw,
                   .level = 0.4f,
                   .pan = 0.1f,
                   .attack = 0.02,
                   .release = 0.35,
                   .filter = LowPass,
                   .cutoff = 2600,
                   .detuneCents = 8,
                   .vibratoHz = 5.5,
                   .vibratoSemitones = 0.12,
                   .vibratoDelay = 0.4};
  Instrument horns{.wave = Saw,
                   .level = 0.22f,
                   .pan = -0.2f,
                   .attack = 0.03,
                   .release = 0.4,
                   .filter = LowPass,
                   .cutoff = 1800,
                   .detuneCents = 6};
  Instrument bass{.wave = Triangle,
                  .level = 0.45f,
                  .attack = 0.01,
                  .release = 0.4,
                  .filter = LowPass,
                  .cutoff = 600};
  // The last notes end at beat 7.5, or 3.0 s, which leaves 0.8 s for their releases and echoes
  // before the cut. The first three brass lengths (.333 + .333 + .334) add up to one beat, so the
  // notes after them stay on the beat; the first three toms follow the same triplet.
  return {
      .name = "victory",
      .bpm = 150,
      .beats = 9.5,  // 3.8 s
      .loop = false,
      .peak = 0.85f,
      .echo = {.beats = 0.5, .feedback = 0.15f, .mix = 0.12f},
      .parts = {{brass, ParseNotes("G4:.333 C5:.333 E5:.334 G5:1 E5:.5 G5:.5 C6:4.5")},
                {horns, ParseNotes("r:1 E4:1 G4:1 G4:4.5")},
                {horns, FromChords("C", 4.5, 4, "0+1:4.5", 0.8f)},
                {bass, ParseNotes("C3:1 G2:1 G2:1 C3:4.5")}},
      .drums = {{Tom(0.5f), 0.0f, At({0, 0.333, 0.667, 1, 2, 3, 3.25, 3.5})},
                {Crash(0.3f), 0.2f, At({3})}},
  };
}

Score Defeat() {
  Instrument horn{.wave = Saw,
                  .level = 0.4f,
                  .attack = 0.03,
                  .release = 0.3,
                  .filter = LowPass,
                  .cutoff = 1200,
                  .detuneCents = 6,
                  .vibratoHz = 5.0,
                  .vibratoSemitones = 0.25,
                  .vibratoDelay = 0.3};
  // At 80 bpm a beat is 0.75 s: a chord held for 1.6 beats, 1.2 s, plus the 0.3 s release ends
  // just as the next begins at 1.5 s.
  Instrument pad{.wave = Triangle,
                 .level = 0.25f,
                 .pan = -0.2f,
                 .attack = 0.05,
                 .release = 0.3,
                 .filter = LowPass,
                 .cutoff = 1500};
  Instrument bass{.wave = Triangle,
                  .level = 0.4f,
                  .attack = 0.02,
                  .release = 0.3,
                  .filter = LowPass,
                  .cutoff = 500};
  // The last pad and bass notes, releases included, end right at 3 s, so no tail is cut off. An
  // empty echo has 0 beats, which makes ApplyEcho return at once.
  return {
      .name = "defeat",
      .bpm = 80,
      .beats = 4,  // 3 s
      .loop = false,
      .peak = 0.8f,
      .echo = {},
      .parts = {{horn, ParseNotes("E5:.5 D5:.5 C5:.5 B4:.5 A4:1.5")},
                {pad, FromChords("Dm Am", 2, 4, "0+1+2:1.6")},
                {bass, ParseNotes("D3:2 A2:1.6")}},
      .drums = {{Tom(0.4f), 0.0f, At({0, 2}, 0.7f)}},
  };
}

}  // namespace

const std::vector<Score>& MusicScores() {
  // Built once, at the first call, and kept for the whole run, so references to the scores stay
  // valid while worker threads render from them. Note text that can't be read throws from here.
  static const std::vector<Score> scores = {Home(), Battle(), Victory(), Defeat()};
  return scores;
}

}  // namespace sound
