/*
 * Maps a scene index to its fixed row: a gate, a factory and a class name. GetEntry finds the row,
 * IsGated tells from saved progress or the previous state whether the gate holds the scene back,
 * and the row's make creates the object. The table is constant, but a gate is worked out afresh on
 * each call, so its answer can change once a level is completed. Neither step checks the other:
 * GetEntry hands out a gated row like any other.
 */
#include "cutscenes/scenes/scene_index.h"

#include <array>
#include <new>

#include "cutscenes/manager/cut_scene_base.h"
#include "runtime/base/assert.h"
#include "runtime/flow/game_flow.h"
#include "runtime/save/eeprom_data.h"

namespace SceneIndex {
namespace {

using G = Gate;

// Scenes without a class yet finish in their first step, so control comes back.
CutSceneBase* MakePlain() { return new (std::nothrow) CutSceneBase(); }

// One line per index, gate first; a scene class replaces its MakePlain when it lands.
constexpr std::array<Entry, kLast> kEntries = {{
    {G::kNone, &MakePlain, "CSLvl1Intro"},                   // 1
    {G::kLevel1Complete, &MakePlain, "CSLvl1Scarecrow"},     // 2
    {G::kLevel1Complete, &MakePlain, "CSLvl1Rat"},           // 3
    {G::kLevel1Complete, &MakePlain, "CSLvl1NibbetPath"},    // 4
    {G::kLevel1Complete, &MakePlain, "CSLvl1Pit"},           // 5
    {G::kLevel1Complete, &MakePlain, "CSLvl1Crown"},         // 6
    {G::kNone, &MakePlain, "CSLvl1Outro"},                   // 7
    {G::kNone, &MakePlain, "CSLvl3Outro"},                   // 8
    {G::kNone, &MakePlain, "CSLvl4Intro"},                   // 9
    {G::kFromPreviousState27, &MakePlain, "CSHulgarChaseIntro"},  // 10
    {G::kNone, &MakePlain, "CutSceneBase"},                  // 11 no script
    {G::kNone, &MakePlain, "CSHulgarDefeatedOutro"},         // 12
    {G::kNone, &MakePlain, "CSTrainingRoom1Intro"},          // 13
    {G::kNone, &MakePlain, "CSTrainingRoom1Coins"},          // 14
    {G::kNone, &MakePlain, "CSLvl7Intro"},                   // 15
    {G::kNone, &MakePlain, "CSKnightIntro"},                 // 16
    {G::kNone, &MakePlain, "CutSceneBase"},                  // 17 no script
    {G::kNone, &MakePlain, "CSKnightDefeated"},              // 18
    {G::kNone, &MakePlain, "CSTrainingRoom2Intro"},          // 19
    {G::kNone, &MakePlain, "CSTrainingRoom2Coins"},          // 20
    {G::kNone, &MakePlain, "CSLvl10Intro"},                  // 21
    {G::kNone, &MakePlain, "CSLvl12Intro"},                  // 22
    {G::kNone, &MakePlain, "CSLvl12Outro"},                  // 23
    {G::kNone, &MakePlain, "CSGorvaldIntro"},                // 24
    {G::kNone, &MakePlain, "CutSceneBase"},                  // 25 no script
    {G::kNone, &MakePlain, "CSGorvaldDefeated"},             // 26
    {G::kNone, &MakePlain, "CSTrainingRoom3Intro"},          // 27
    {G::kNone, &MakePlain, "CSTrainingRoom3Coins"},          // 28
    {G::kNone, &MakePlain, "CSLvl13Intro"},                  // 29
    {G::kNone, &MakePlain, "CSLvl14Outro"},                  // 30
    {G::kNone, &MakePlain, "CSDravienIntro"},                // 31
    {G::kNone, &MakePlain, "CutSceneBase"},                  // 32 no script
    {G::kNone, &MakePlain, "CSDravienMid"},                  // 33
    {G::kNone, &MakePlain, "CSDravienDefeated"},             // 34
    {G::kLevel2Complete, &MakePlain, "CSLvl2DestructibleObject"},  // 35
    {G::kNone, &MakePlain, "CSKnightBreakWall"},             // 36
    {G::kNone, &MakePlain, "CSKnightBreakArmor"},            // 37
}};

// IsGated compares this with the previous state's number. The gate's name carries the same number,
// so the two must change together.
constexpr std::uint32_t kChaseSkippedFromState = 27;

}  // namespace

// Rows are stored from 0 while indices start at 1, so index 10 reads kEntries[9], the chase
// opening. Index 0 has no row; the subtraction would give -1, which the assert stops first. The
// reference points into the constant table, so callers need not copy or free it.
const Entry& GetEntry(std::uint8_t index) {
  Assert(index >= kFirst && index <= kLast);
  return kEntries[index - kFirst];
}

// True means the scene is held back. Rows 2 to 6, for example, turn true together once level 1 is
// complete, while rows 1 and 7 of the same level have no gate and stay playable.
bool IsGated(Gate gate) {
  switch (gate) {
    case Gate::kNone: return false;
    case Gate::kLevel1Complete: return EepromData::IsLevelComplete(1);
    case Gate::kLevel2Complete: return EepromData::IsLevelComplete(2);
    case Gate::kFromPreviousState27: return GetPreviousStateNumber() == kChaseSkippedFromState;
  }
  // Reached only with a value that is no enumerator, which then counts as no gate. The switch has
  // no default, so a compiler can warn when a new gate lacks its case.
  return false;
}

}  // namespace SceneIndex
