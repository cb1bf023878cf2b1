// The animation banks of the HUD and its prompts.
#pragma once

#include <array>

namespace HudBanks {

inline constexpr char kHud[] = "hud_anm.anb";
inline constexpr char kTopPortrait[] = "hud_top_portrait_anm.anb";
inline constexpr char kEnemy[] = "hud_enemy_anm.anb";
inline constexpr char kCtrlButton[] = "hud_ctrlbutton_anm.anb";
inline constexpr char kLrButton[] = "hud_lrbutton_anm.anb";

inline std::array<const char*, 5> DataFileNames() { return {kHud, kTopPortrait, kEnemy, kCtrlButton, kLrButton}; }

}  // namespace HudBanks
