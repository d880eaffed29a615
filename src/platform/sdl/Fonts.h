// The game's font (IPA P Gothic, found through fontconfig), opened once per pixel size and
// weight, and the measurements the text layout needs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/RichText.h"
#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

// The IPA P Gothic file (proportional; the fixed-pitch IPA Gothic when it is missing): fontconfig's
// file for the family, else the Debian package's path; throws naming both when neither exists.
std::string FindFontFile();

class Fonts : public IFontMetrics {
 public:
  // Opens SDL_ttf; the file is checked at once (throws naming it when it cannot be opened).
  explicit Fonts(std::string path);
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts() override;

  const std::string& path() const { return path_; }
  // The font for `style`'s rounded pixel size and weight.
  TTF_Font* Get(const TextStyle& style) const;

  float Width(std::string_view utf8, const TextStyle& style) const override;
  float Ascent(const TextStyle& style) const override;
  float LineHeight(const TextStyle& style) const override;

  static int PixelSize(float size);

 private:
  std::string path_;
  mutable std::map<std::pair<int, bool>, FontPtr> fonts_;
  mutable std::unordered_map<std::uint64_t, float> advances_;  // single characters
};

}  // namespace engine::sdl
