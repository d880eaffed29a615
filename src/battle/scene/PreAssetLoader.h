// Warms the asset cache while a battle loads: the templates, icons, carriers and catapults of the
// common unit kinds and two block pictures, so the battle's own loads of them finish at once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Task.h"

class PreAssetLoader {
 public:
  PreAssetLoader() = delete;

  // The warmed addresses, in load order.
  static std::vector<std::string> Addresses();
  // One started load per address; the results are not kept.
  static std::vector<engine::Task<void>> GetTasks();
};
