/*
 * Maps a level state to the fixed data its world is built from. The rows are constant and both
 * functions hand out pointers into them, so callers neither free nor change what they get. The
 * states are not contiguous, and a row's next state may have no row of its own: 21 leads to 22,
 * which is not in the table.
 */
#include "levels/world/world_family_table.h"

namespace {

using F = WorldFamily;

// The count must match the sounds listed, as the remaining slots of the five are zero;
// boss_dravien uses all five. Outside the test rooms the music is also the first preload, so a
// change to one belongs in both. Portrait 0 is a real value, used by gorvald_boss, which is why a
// row without a bar needs kNoBoss.
constexpr WorldFamilyRow kRows[] = {
    // state family scene second next music preloads count boss max
    {19, F::kFarm, "level01", nullptr, 20, 1327, {1327, 88, 89}, 3, kNoBoss, 0},
    {20, F::kFarm, "level02", nullptr, 21, 1327, {1327, 88, 89}, 3, kNoBoss, 0},
    {21, F::kFarm, "level03", nullptr, 22, 1327, {1327, 88, 89}, 3, kNoBoss, 0},
    {23, F::kCountry, "level04", nullptr, 24, 1328, {1328, 88, 89}, 3, kNoBoss, 0},
    {24, F::kCountry, "level05", nullptr, 25, 1328, {1328, 88, 89}, 3, kNoBoss, 0},
    {25, F::kCountry, "level06", nullptr, 26, 1328, {1328, 88, 89}, 3, kNoBoss, 0},
    {27, F::kBossHulgar, "boss_hulgar1", nullptr, 28, 20, {20, 21, 89}, 3, kNoBoss, 0},
    {28, F::kBossHulgar, "boss_hulgar2", nullptr, 29, 20, {20, 21, 89}, 3, 1, 12 * kFxOne},
    {29, F::kBossHulgar, "boss_hulgar3", nullptr, 30, 20, {20, 21, 89}, 3, 1, 20 * kFxOne},
    {30, F::kTraining, "train_oriska", "train_fbg", 31, 89, {89}, 1, kNoBoss, 0},
    {37, F::kTraining, "train_sabeth", "train_fbg", 38, 89, {89}, 1, kNoBoss, 0},
    {45, F::kTraining, "train_peliane", "train_fbg", 46, 89, {89}, 1, kNoBoss, 0},
    {32, F::kCStreets, "level07", nullptr, 33, 1329, {1329, 88, 89}, 3, kNoBoss, 0},
    {33, F::kCStreets, "level08", nullptr, 34, 1329, {1329, 88, 89}, 3, kNoBoss, 0},
    {34, F::kCStreets, "level09", nullptr, 35, 1329, {1329, 88, 89}, 3, kNoBoss, 0},
    {36, F::kCStreets, "boss_knight", nullptr, 37, 22, {22, 21, 88, 89}, 4, kNoBoss, 0},
    {39, F::kRooftops, "level10", nullptr, 40, 1330, {1330, 88, 89}, 3, kNoBoss, 0},
    {40, F::kRooftops, "level11", nullptr, 41, 1330, {1330, 88, 89}, 3, kNoBoss, 0},
    {42, F::kRooftops, "level12", nullptr, 44, 1330, {1330, 88, 89}, 3, kNoBoss, 0},
    {44, F::kBossGorvald, "gorvald_boss", nullptr, 45, 19, {19, 21, 89}, 3, 0, 300 * kFxOne},
    {48, F::kCastle, "level13", "level13_tunnels", 49, 1331, {1331, 88, 89, 1710}, 4, kNoBoss, 0},
    {50, F::kCastle, "level14", "level14_tunnels", 51, 1331, {1331, 88, 89, 1710}, 4, kNoBoss, 0},
    {51, F::kCastle, "level15", "level15_tunnels", 52, 1331, {1331, 88, 89, 1710}, 4, kNoBoss, 0},
    {52, F::kCastle, "boss_dravien", nullptr, 53, 23, {23, 21, 88, 89, 1710}, 5, kNoBoss, 0},
    // The test rooms: farm music, no next state (completing one returns to the title).
    {10, F::kGym, "gym_run_jump", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {11, F::kGym, "gym_solids", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {12, F::kGym, "gym_hazards", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {13, F::kGym, "gym_coins", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {14, F::kGym, "gym_pickups", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {15, F::kGym, "gym_camera", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {16, F::kGym, "gym_cat", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
    {17, F::kGym, "gym_team", nullptr, 0, 1327, {}, 0, kNoBoss, 0},
};

}  // namespace

// Searches from the top because the rows are not sorted by state overall: 45 stands before 32. If
// a state were listed twice, the first row would win.
const WorldFamilyRow* FindWorldFamilyRow(std::uint32_t state) {
  for (const WorldFamilyRow& row : kRows)
    if (row.state == state) return &row;
  return nullptr;
}

// Sets count to the number of rows, taken from the array's size, so it follows when rows are
// added.
const WorldFamilyRow* GetWorldFamilyRows(std::uint32_t& count) {
  count = sizeof kRows / sizeof kRows[0];
  return kRows;
}
