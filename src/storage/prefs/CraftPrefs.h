// The selected fortress slot (an index into AllCraftsEntity::Crafts), kept in the preferences.
#pragma once

struct CraftPrefsDto {
  int CraftIndex = 0;
};

class CraftPrefs {
 public:
  static constexpr const char* KEY_CRAFT_INDEX = "KEY_CRAFT_INDEX";

  CraftPrefs() = delete;

  // Slot 0 while none was saved.
  static CraftPrefsDto Load();
  // Writes the key and flushes the preferences.
  static void Save(const CraftPrefsDto& dto);
};
