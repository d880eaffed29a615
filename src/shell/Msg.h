// Text lookups on the current scene's LocalizationCtl.
#pragma once

#include <string>
#include <vector>

class Msg {
 public:
  Msg() = delete;

  // As LocalizationCtl::Get; throws std::logic_error naming the key when the scene has no
  // LocalizationCtl.
  static std::string Get(const std::string& key);
  static std::vector<std::string> GetArr(const std::string& key);
};
