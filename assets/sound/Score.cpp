/*
 * Turns a score into interleaved stereo and reads notes and chords from text. RenderScore renders
 * each note or drum to a mono buffer, and Mix pans it into the shared stereo buffer, whose size is
 * fixed beforehand by ScoreFrames. Echo, tail fade and normalising then work on the whole buffer
 * in that order. ParseNotes and ChordTones share PitchClass and number octaves alike.
 */
#include "assets/sound/Score.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sound {

namespace {

constexpr double kTailFade = 0.03;  // seconds of fade at the end of a one-time score

struct PanGains {
  float left;
  float right;
};
// Cosine and sine gains keep left² + right² at 1, so a sound is equally loud wherever it is
// panned. Pan 0 gives an angle of pi/4 and about 0.707 on both sides; -1 gives 1 and 0.
PanGains Pan(float pan) {
  double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// Attack ramp and release of a note (the decay is applied by the caller).
double NoteGate(const Instrument& in, double t, double held) {
  double level = t < in.attack ? t / in.attack : 1.0;
  // The release multiplies the attack ramp, so a note held for less than its attack fades from the
  // level it had reached, without a jump.
  if (t > held)
    level *= std::max(0.0, 1.0 - (t - held) / in.release);
  return level;
}

// Mono samples of one note, including its release.
std::vector<float> RenderNote(const Instrument& in, const Note& note, double secondsPerBeat) {
  double held = note.beats * secondsPerBeat;
  std::vector<float> out(static_cast<std::size_t>(Frames(held + in.release)));
  Oscillator main(in.wave, 7);
  Oscillator detuned(in.wave, 9);
  Filter filter(in.filter, in.resonance);
  double hz = NoteHz(note.midi);
  // 1200 cents make an octave, so 1200 would double the frequency and 6 raises it by about 0.35
  // percent.
  double detunedHz = hz * std::pow(2.0, in.detuneCents / 1200.0);
  // Vibrato depth as a frequency ratio (small: linear in the semitones is close enough).
  double vibratoDepth = in.vibratoSemitones * std::log(2.0) / 12.0;
  // One multiplication a sample replaces an exp() call. With a decay of 0.5 s the factor is
  // exp(-1/22050), so after 22050 samples the level is 1/e, about 0.37.
  double decayStep = in.decay > 0.0 ? std::exp(-1.0 / (in.decay * kSampleRate)) : 1.0;
  double decay = 1.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double vibrato = 1.0;
    // The sine is timed from the end of the delay, so it starts at zero and the pitch doesn't
    // jump.
    if (in.vibratoHz > 0.0 && t > in.vibratoDelay)
      vibrato += vibratoDepth * std::sin(2.0 * kPi * in.vibratoHz * (t - in.vibratoDelay));
    float s = main.Next(hz * vibrato);
    if (in.detuneCents != 0.0)
      s = 0.5f * (s + detuned.Next(detunedHz * vibrato));
    s = filter.Process(s, in.cutoff);
    out[i] = s * static_cast<float>(NoteGate(in, t, held) * decay);
    decay *= decayStep;
  }
  return out;
}

// Adds mono `sound` at `frame` into the stereo buffer; a loop wraps, a one-time score cuts.
void Mix(std::vector<float>& stereo, bool loop, std::size_t frame, const std::vector<float>& sound,
         float level, PanGains pan) {
  std::size_t frames = stereo.size() / 2;
  for (std::size_t i = 0; i < sound.size(); ++i) {
    std::size_t at = frame + i;
    // On a loop of 1000 frames, sample 25 of a sound placed at 990 lands on 1015 and wraps to 15.
    // The modulo also copes with sounds longer than the whole loop.
    if (at >= frames) {
      if (!loop)
        return;
      at %= frames;
    }
    stereo[2 * at] += sound[i] * level * pan.left;
    stereo[2 * at + 1] += sound[i] * level * pan.right;
  }
}

// A feedback delay; on a loop it runs twice around so the echoes of the end reach the start.
void ApplyEcho(std::vector<float>& stereo, const Echo& echo, double secondsPerBeat, bool loop) {
  if (echo.beats <= 0.0 || echo.mix <= 0.0f)
    return;
  std::size_t frames = stereo.size() / 2;
  std::size_t delay = static_cast<std::size_t>(Frames(echo.beats * secondsPerBeat));
  // A delay as long as the score or longer leaves the sound dry; it also keeps `past` below within
  // the buffer.
  if (delay == 0 || delay >= frames)
    return;
  std::vector<float> dry = stereo;
  std::vector<float> wet(stereo.size(), 0.0f);
  // The second pass finds the first pass's echoes still in `wet`. With 1000 frames and a delay of
  // 300, frame 100 then reads frame 800 and picks up the end of the loop.
  int passes = loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < frames; ++i) {
      if (pass == 0 && i < delay)
        continue;  // nothing to repeat yet
      std::size_t past = i >= delay ? i - delay : i + frames - delay;
      // Ping-pong: each channel feeds from the other.
      wet[2 * i] = dry[2 * past + 1] + echo.feedback * wet[2 * past + 1];
      wet[2 * i + 1] = dry[2 * past] + echo.feedback * wet[2 * past];
    }
  }
  for (std::size_t i = 0; i < stereo.size(); ++i)
    stereo[i] = dry[i] + echo.mix * wet[i];
}

void FadeTail(std::vector<float>& stereo) {
  std::size_t frames = stereo.size() / 2;
  std::size_t fade = std::min(frames, static_cast<std::size_t>(Frames(kTailFade)));
  // Counts back from the end: the last frame is multiplied by 0 and earlier ones by ever more, so
  // the cut makes no click. A score shorter than the fade is faded throughout.
  for (std::size_t i = 0; i < fade; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(fade);
    std::size_t at = frames - 1 - i;
    stereo[2 * at] *= k;
    stereo[2 * at + 1] *= k;
  }
}

// Semitones above C, for capital letters only; -1 marks anything else.
int NoteOffset(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

// Pitch class of a name that starts with a letter and may carry one # or b; `used` gets the
// characters read (0 when there is no note name).
int PitchClass(std::string_view name, std::size_t& used) {
  used = 0;
  if (name.empty() || NoteOffset(name[0]) < 0)
    return 0;
  int pitch = NoteOffset(name[0]);
  used = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
    // The result may leave 0..11, which the octave sum absorbs: Cb4 is 12 * 5 - 1 = 59, the same
    // as B3.
    pitch += name[1] == '#' ? 1 : -1;
    used = 2;
  }
  return pitch;
}

}  // namespace

std::size_t ScoreFrames(const Score& score) {
  return static_cast<std::size_t>(Frames(score.beats * 60.0 / score.bpm));
}

std::vector<float> RenderScore(const Score& score) {
  double secondsPerBeat = 60.0 / score.bpm;
  std::vector<float> stereo(2 * ScoreFrames(score));
  // Each beat is converted from the start of the score, so rounding errors don't add up along the
  // piece.
  auto frameAt = [&](double beat) {
    return static_cast<std::size_t>(Frames(beat * secondsPerBeat));
  };
  for (const Part& part : score.parts)
    for (const Note& note : part.notes)
      Mix(stereo, score.loop, frameAt(note.beat), RenderNote(part.instrument, note, secondsPerBeat),
          part.instrument.level * note.velocity, Pan(part.instrument.pan));
  for (const DrumPart& drum : score.drums) {
    // A drum sounds the same at each hit but for its velocity, so it is rendered once and mixed in
    // many times.
    std::vector<float> sound = RenderEffect(drum.sound);
    for (const Hit& hit : drum.hits)
      Mix(stereo, score.loop, frameAt(hit.beat), sound, hit.velocity, Pan(drum.pan));
  }
  // The fade must follow the echo, or repeats would still ring at the cut. Normalising comes last
  // because the echo and the fade both change the peak.
  ApplyEcho(stereo, score.echo, secondsPerBeat, score.loop);
  if (!score.loop)
    FadeTail(stereo);
  Normalize(stereo, score.peak);
  return stereo;
}

std::vector<Note> ParseNotes(std::string_view text, double beat) {
  std::vector<Note> notes;
  std::istringstream in{std::string(text)};
  std::string token;
  while (in >> token) {
    std::size_t colon = token.find(':');
    std::string name = token.substr(0, colon);
    double beats = 0.0;
    try {
      beats = colon == std::string::npos ? 0.0 : std::stod(token.substr(colon + 1));
    } catch (const std::exception&) {
      beats = 0.0;
    }
    // A missing, unreadable, zero or negative length has become 0 or less by now, so one test
    // rejects them all, for rests too.
    if (beats <= 0.0)
      throw std::invalid_argument(fmt::format("note '{}' has no length", token));
    if (name != "r") {
      std::size_t used = 0;
      int pitch = PitchClass(name, used);
      if (used == 0 || used >= name.size() || !std::isdigit(static_cast<unsigned char>(name[used])))
        throw std::invalid_argument(fmt::format("note '{}' is not a note name", token));
      int octave = std::stoi(name.substr(used));
      // A4 gives 12 * 5 + 9 = 69, the number NoteHz maps to 440 Hz.
      notes.push_back({beat, beats, static_cast<double>(12 * (octave + 1) + pitch)});
    }
    // A rest adds no note but still moves the time on: "A4:1 r:.5 C5:1" from beat 0 puts C5 at
    // 1.5.
    beat += beats;
  }
  return notes;
}

std::vector<int> ChordTones(std::string_view chord, int octave) {
  std::size_t used = 0;
  int pitch = PitchClass(chord, used);
  std::string_view quality = used == 0 ? chord : chord.substr(used);
  if (used == 0 || (quality != "" && quality != "m"))
    throw std::invalid_argument(fmt::format("unknown chord '{}'", chord));
  // Dm in octave 4 has root 12 * 5 + 2 = 62 and a minor third, giving 62, 65 and 69.
  int root = 12 * (octave + 1) + pitch;
  int third = quality == "m" ? 3 : 4;
  return {root, root + third, root + 7};
}

}  // namespace sound
