/*
 * Keeps one factory pointer that CreateSpawnPointsFromRecords reads once, before its record loop.
 */
#include "gameplay/level/entity_factory_slot.h"

namespace {
EntityFactory s_factory = nullptr;
}  // namespace

void SetEntityFactory(EntityFactory factory) { s_factory = factory; }
EntityFactory GetEntityFactory() { return s_factory; }
