#include "battle/templates/UnitTemplates.h"

void RegisterUnitTemplates(engine::Assets&) {}
