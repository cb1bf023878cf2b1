// The entity factory: the game class of each scene object type.
#pragma once

#include <cstdint>

namespace K2d {
class Entity;
}
class VeloraEnvMain;
class VeloraSP;

// Constructs the class of one object type; the constructor puts the entity in its list.
using EntityMaker = K2d::Entity* (*)(VeloraSP& point, VeloraEnvMain& env);

inline constexpr std::uint8_t kHighestFactoryType = 76;

// The maker of a type, or null: a type without class (yet), or above the table.
EntityMaker GetEntityMaker(std::uint8_t type);

// The new entity of the point's record type, or null. While a link sequence runs a
// new entity has already ticked twice, so it keeps up with the frozen scene's pace.
K2d::Entity* CreateEntityForType(VeloraSP* pPoint, VeloraEnvMain* pEnv);

// CreateEntityForType with a given maker (tests give their own).
K2d::Entity* CreateEntityWith(EntityMaker maker, VeloraSP* pPoint, VeloraEnvMain* pEnv);
