// The animation banks and palette of the pickups.
#pragma once

#include <array>

namespace PickupBanks {

inline constexpr char kCrownGold[] = "pickup_crown_gold.anb";
inline constexpr char kCrownSilver[] = "pickup_crown_silver.anb";
inline constexpr char kExtraLife[] = "pickup_extra_life_anm.anb";

inline std::array<const char*, 3> DataFileNames() { return {kCrownGold, kCrownSilver, kExtraLife}; }

}  // namespace PickupBanks
