// The names of a stage's packaged documents: "Stages/level_1_2", "Stages/craft_1_2".
#pragma once

#include <string>

std::string StageDocumentName(const char* prefix, int level, int wave);
