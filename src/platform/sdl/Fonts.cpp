/*
 * Locates the font file, opens it through SDL_ttf and measures text for the layout. Opened fonts
 * are cached by rounded pixel size and weight, and the widths of very short strings have a cache
 * of their own. Both fill on demand from const methods.
 */
#include "platform/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

namespace {

// IPA P Gothic: proportional Latin, kana and kanji in one face. The fixed-pitch IPA Gothic of the
// same package sets Latin text on a wide grid, so it is only the last resort.
constexpr const char* kFontName = "IPAPGothic";
constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
constexpr const char* kFixedPitchName = "IPAGothic";
constexpr const char* kFixedPitchFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int kMaxPixelSize = 512;

// The file fontconfig has for `family` itself (not a stand-in for another family), or "".
std::string FontconfigMatch(const char* family) {
  // The family goes into the shell command as it stands, so it must contain no quote. Only the
  // first match is kept.
  std::string command =
      fmt::format("fc-list -f '%{{file}}\\n' ':family={}' 2>/dev/null | head -n 1", family);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return {};
  std::string out;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    out.append(buffer, n);
  pclose(pipe);
  // The trailing newline would otherwise become part of the path and the file check would fail.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return out;
}

bool IsFontFile(const std::string& path) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// One key for a character of at most four bytes at a size and weight.
std::uint64_t AdvanceKey(std::string_view utf8, int size, bool bold) {
  std::uint64_t key = 0;
  for (unsigned char c : utf8)
    key = key << 8 | c;
  // Bold takes bit 0, the size the bits from 1 and the text those from 24. "A" (0x41) at size 16
  // in bold gives 0x41000021.
  return key << 24 | static_cast<std::uint64_t>(size) << 1 | (bold ? 1u : 0u);
}

}  // namespace

std::string FindFontFile() {
  // Both places are tried for the proportional face before the fixed-pitch one gets a turn.
  for (const char* family : {kFontName, kFixedPitchName}) {
    const std::string matched = FontconfigMatch(family);
    if (IsFontFile(matched))
      return matched;
    // Comparing pointers is enough, since family is a copy of one of these two constants.
    const char* file = family == kFontName ? kFontFile : kFixedPitchFile;
    if (IsFontFile(file))
      return file;
  }
  throw std::runtime_error(fmt::format(
      "no font found: fontconfig has no '{}' and '{}' is missing (install fonts-ipafont-gothic)",
      kFontName, kFontFile));
}

Fonts::Fonts(std::string path) : path_(std::move(path)) {
  if (TTF_Init() != 0)
    ThrowSdlError("cannot start SDL_ttf");
  try {
    // Opening the default style makes an unusable file fail here. The destructor does not run
    // after a throwing constructor, so SDL_ttf is shut down in the handler.
    Get(TextStyle{});
  } catch (...) {
    TTF_Quit();
    throw;
  }
}

Fonts::~Fonts() {
  // Fonts must be closed before TTF_Quit; left to member destruction, they would be closed after
  // it.
  fonts_.clear();
  advances_.clear();
  TTF_Quit();
}

int Fonts::PixelSize(float size) {
  // 15.5 becomes 16, 0.2 becomes 1 and 900 becomes 512. The upper bound also keeps the size within
  // its bits of AdvanceKey.
  return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
}

TTF_Font* Fonts::Get(const TextStyle& style) const {
  auto key = std::make_pair(PixelSize(style.size), style.bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end())
    return it->second.get();
  // A failed open throws before anything is cached. The returned pointer is owned by fonts_ and
  // lasts as long as this object.
  FontPtr font(TTF_OpenFont(path_.c_str(), key.first));
  if (!font)
    ThrowSdlError(fmt::format("cannot open font '{}' at {} px", path_, key.first));
  TTF_SetFontStyle(font.get(), style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

float Fonts::Width(std::string_view utf8, const TextStyle& style) const {
  if (utf8.empty())
    return 0.0f;
  std::uint64_t key = 0;
  // Four bytes hold any one UTF-8 character, but short strings such as "abc" are cached this way
  // too.
  bool single = utf8.size() <= 4;
  if (single) {
    key = AdvanceKey(utf8, PixelSize(style.size), style.bold);
    if (auto it = advances_.find(key); it != advances_.end())
      return it->second;
  }
  // SDL_ttf expects a terminated string, which a string_view does not promise.
  std::string text(utf8);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(Get(style), text.c_str(), &width, &height) != 0)
    width = 0;
  if (single)
    advances_.emplace(key, static_cast<float>(width));
  return static_cast<float>(width);
}

float Fonts::Ascent(const TextStyle& style) const {
  return static_cast<float>(TTF_FontAscent(Get(style)));
}

float Fonts::LineHeight(const TextStyle& style) const {
  return static_cast<float>(TTF_FontLineSkip(Get(style)));
}

}  // namespace engine::sdl
