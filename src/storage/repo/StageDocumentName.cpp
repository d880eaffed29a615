/*
 * Joins prefix, level and wave into a name under Stages/.
 */
#include "storage/repo/StageDocumentName.h"

#include <fmt/format.h>

std::string StageDocumentName(const char* prefix, int level, int wave) {
  return fmt::format("Stages/{}_{}_{}", prefix, level, wave);
}
