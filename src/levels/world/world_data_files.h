// The data files the level world names itself, and the test rooms' scenes.
#pragma once

#include <array>

namespace WorldData {

inline constexpr std::array<const char*, 16> kFileNames = {
    "_0bbet_anm.anb",     "menu_pause_anm.anb",  "types.tyb",         "dialog_wordbubble_anm.anb",
    "dialogs.loctext",    "hud_bravery_points.anb", "letter_anm.anb", "dravien_anm.anb",
    "gym_run_jump.scn",   "gym_solids.scn",      "gym_hazards.scn",   "gym_coins.scn",
    "gym_pickups.scn",    "gym_camera.scn",      "gym_cat.scn",       "gym_team.scn",
};

inline const std::array<const char*, 16>& DataFileNames() { return kFileNames; }

}  // namespace WorldData
