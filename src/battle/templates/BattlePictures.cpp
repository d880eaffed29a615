/*
 * Keeps one process-wide map per value type, so single pictures and frame runs have separate key
 * spaces. The key alone decides a hit: a later caller with the same key gets the first drawing,
 * and its own draw function is not run.
 */
#include "battle/templates/BattlePictures.h"

#include <map>

namespace {

template <class T>
std::map<std::string, T>& Cache() {
  static std::map<std::string, T> cache;
  return cache;
}

}  // namespace

Picture BattlePictures::Get(const std::string& key, const std::function<engine::Sprite()>& draw) {
  auto& cache = Cache<Picture>();
  auto found = cache.find(key);
  if (found == cache.end())
    found = cache.emplace(key, std::make_shared<const engine::Sprite>(draw())).first;
  return found->second;
}

const Frames& BattlePictures::GetFrames(const std::string& key,
                                        const std::function<std::vector<engine::Sprite>()>& draw) {
  auto& cache = Cache<Frames>();
  auto found = cache.find(key);
  if (found == cache.end()) {
    Frames frames;
    for (engine::Sprite& frame : draw())
      frames.push_back(std::make_shared<const engine::Sprite>(std::move(frame)));
    // Map nodes do not move on later insertions, so the reference handed out stays usable as the
    // cache grows.
    found = cache.emplace(key, std::move(frames)).first;
  }
  return found->second;
}

engine::Color BattlePictures::MeanColor(const engine::Sprite& picture) {
  double r = 0, g = 0, b = 0;
  int count = 0;
  for (std::uint32_t pixel : picture.rgba) {
    // Alpha sits in the low byte; under 128 counts as transparent. Red values 255 and 0 average to
    // 255 / (255 * 2) = 0.5.
    if ((pixel & 0xffu) < 128u)
      continue;
    r += (pixel >> 24) & 0xffu;
    g += (pixel >> 16) & 0xffu;
    b += (pixel >> 8) & 0xffu;
    ++count;
  }
  if (count == 0)
    return {};
  const double scale = 1.0 / (255.0 * count);
  return {static_cast<float>(r * scale), static_cast<float>(g * scale),
          static_cast<float>(b * scale), 1.0f};
}
