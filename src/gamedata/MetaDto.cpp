/*
 * Destroying a side's metas needs no steps beyond destroying its members.
 */
#include "gamedata/MetaDto.h"

MetaDto::~MetaDto() = default;
