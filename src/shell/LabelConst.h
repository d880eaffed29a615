// Asset labels (groups of assets loaded together), not texts.
#pragma once

struct LabelConst {
  static constexpr const char* DEFAULT = "default";
  static constexpr const char* BLOCK_PREFAB = "blockPrefab";
  static constexpr const char* BLOCK = "block";
};
