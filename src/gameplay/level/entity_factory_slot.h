// The factory every level spawn point makes its entity with. It lives above the
// level core (it knows every class), so the composition root installs it; until
// then points make nothing.
#pragma once

#include "gameplay/level/velora_sp.h"

void SetEntityFactory(EntityFactory factory);
EntityFactory GetEntityFactory();
