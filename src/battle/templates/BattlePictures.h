// The pictures templates put on their objects: each drawn once, on first use, and shared by
// every object of every engine after that (a drawn picture never changes). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

using Picture = std::shared_ptr<const engine::Sprite>;
using Frames = std::vector<Picture>;

struct BattlePictures {
  static Picture Get(const std::string& key, const std::function<engine::Sprite()>& draw);
  static const Frames& GetFrames(const std::string& key,
                                 const std::function<std::vector<engine::Sprite>()>& draw);
  // The mean colour of the picture's opaque pixels.
  static engine::Color MeanColor(const engine::Sprite& picture);
};
