/*
 * Maps the object types found in a level's records to the static preloads of their classes, so
 * that the files are requested before the entities are made. PreloadObjectTypes scans the main
 * scene's records and runs each matching row once, while the sub-scene scan looks for spiders
 * alone. SetObjectPreload swaps a row's preload at run time and keeps the built-in one in s_saved
 * until a reset. Both scans read the same rows, so a swap has to come before the scan it should
 * affect.
 */
#include "levels/factory/object_preload_table.h"

#include <array>

#include "actors/peg.h"
#include "cutscenes/actors/actor_odalie.h"
#include "cutscenes/actors/actor_solenne.h"
#include "cutscenes/actors/actor_tobrin.h"
#include "gameplay/effects/effect_sparkle_emitter.h"
#include "gameplay/hud/hud_lr_button.h"
#include "gameplay/level/scene_object.h"
#include "gameplay/pickups/coin.h"
#include "gameplay/pickups/heart_pickup.h"
#include "gameplay/pickups/marker_pickup.h"

namespace {

constexpr std::uint8_t kTypeSpider = 70;

// One line per row; classes still to come keep a null preload until they land.
ObjectPreloadRow s_rows[] = {
    {{2, 3}, 2, nullptr, false},            // EnemyBarrel
    {{5}, 1, nullptr, false},               // EnemyBat
    {{6}, 1, nullptr, false},               // EnemyGorvald
    {{8, 9, 11}, 3, nullptr, false},        // BreakableBlock
    {{10}, 1, nullptr, false},              // Crate
    {{12, 13, 14, 15}, 4, nullptr, false},  // DrawbridgeRotating
    {{16, 17}, 2, nullptr, false},          // DrawbridgeSliding
    {{18, 19, 20, 21}, 4, nullptr, false},  // EnemyHulgar
    {{23}, 1, nullptr, false},              // Cart
    {{25}, 1, nullptr, false},              // WatermelonCart
    {{26}, 1, nullptr, false},              // Chandelier
    {{27}, 1, nullptr, false},              // EnemyContraption1
    {{28}, 1, nullptr, false},              // EnemyContraption2
    {{29}, 1, nullptr, false},              // EnemyContraptionPogo
    {{32}, 1, nullptr, false},              // EnemyEliteGuard
    {{33, 34}, 2, nullptr, false},          // EnemyGuard
    {{35}, 1, nullptr, false},              // EnemyFallingBrick
    {{36}, 1, nullptr, false},              // Gargoyle
    {{37}, 1, nullptr, false},              // GrainSack
    {{38}, 1, &ActorOdalie::Preload, false},  // ActorOdalie
    {{39}, 1, nullptr, false},              // EnemyKnight
    {{44}, 1, &ActorTobrin::Preload, false},  // ActorTobrin
    {{46}, 1, &ActorSolenne::Preload, false},  // ActorSolenne
    {{47}, 1, &MarkerPickup::Preload, false},
    {{48, 72}, 2, nullptr, false},  // SwitchShootable
    {{49}, 1, nullptr, false},      // MovingPlatform
    {{50}, 1, nullptr, true},       // SwitchCandelabra
    {{51}, 1, nullptr, true},       // SwitchDoor
    {{52}, 1, nullptr, true},       // SwitchGateRope
    {{53}, 1, nullptr, true},       // SwitchCrank
    {{54}, 1, nullptr, false},      // SwitchCandelabraDoor
    {{55}, 1, nullptr, true},       // SwitchWindow
    {{56}, 1, nullptr, false},      // EnemyDravien
    {{57, 58}, 2, &Coin::Preload, false},
    {{59}, 1, &HeartPickup::Preload, false},
    {{61}, 1, nullptr, false},  // EnemyRat
    {{62}, 1, &Peg::Preload, false},
    {{63}, 1, nullptr, false},  // EnemyScarecrow
    {{64}, 1, nullptr, false},  // EnemyShieldGuard
    {{65, 66, 68, 69}, 4, &EffectSparkleEmitter::Preload, false},
    {{70}, 1, nullptr, false},  // EnemySpider
    {{71}, 1, nullptr, false},  // Statue
    {{74}, 1, nullptr, false},  // EnemyThief
    {{75}, 1, nullptr, false},  // Watermelon
    {{76}, 1, nullptr, false},  // EnemyWolf
};

// A replaced preload and the row it belongs to; a null row marks a free slot.
struct SavedRow {
  ObjectPreloadRow* row;
  ObjectPreload preload;
};
// One slot per row, so saving cannot run out of space even if every row is replaced.
std::array<SavedRow, sizeof s_rows / sizeof s_rows[0]> s_saved{};

// Reads only typeCount entries, because the rest of types[] is zero-filled and would make type 0
// match rows such as {5}. Type 0 is in no row and gives null.
ObjectPreloadRow* FindRow(std::uint8_t type) {
  for (ObjectPreloadRow& row : s_rows)
    for (std::uint8_t i = 0; i < row.typeCount; ++i)
      if (row.types[i] == type) return &row;
  return nullptr;
}

}  // namespace

const ObjectPreloadRow* FindObjectPreloadRow(std::uint8_t type) { return FindRow(type); }

int PreloadObjectTypes(const std::uint8_t* pRecords, std::size_t count, FileRefList& set) {
  bool seen[kPreloadTypeCount] = {};
  bool promptLoaded = false;
  int rowsRun = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t type = SceneObject::TypeAt(pRecords, i);
    // Past the seen-flags: no class has such a type.
    if (type >= kPreloadTypeCount || seen[type]) continue;
    // Marked before the lookup, so a type without a row, such as 43, is also looked up just once.
    seen[type] = true;
    const ObjectPreloadRow* row = FindRow(type);
    if (row == nullptr) continue;
    // Marks the whole row as done. With records 12, 14, 13 the row runs at 12, the other two are
    // skipped, and the answer is 1.
    for (std::uint8_t t = 0; t < row->typeCount; ++t) seen[row->types[t]] = true;
    if (row->preload != nullptr) row->preload(set);
    // Counts a row even when its preload is null.
    ++rowsRun;
    // Independent of the row's own preload: types 51 and 50 are two rows with null preloads, yet
    // together they load the prompt once.
    if (row->prompt && !promptLoaded) {
      HUDLRButton::Preload(set);
      promptLoaded = true;
    }
  }
  return rowsRun;
}

// Stops at the first spider and answers true even if the spider row has no preload. The row
// pointer is used unchecked, so type 70 must keep its row in s_rows.
bool PreloadSubSceneObjectTypes(const std::uint8_t* pRecords, std::size_t count, FileRefList& set) {
  for (std::size_t i = 0; i < count; ++i) {
    if (SceneObject::TypeAt(pRecords, i) != kTypeSpider) continue;
    if (const ObjectPreloadRow* row = FindRow(kTypeSpider); row->preload != nullptr) row->preload(set);
    return true;
  }
  return false;
}

void SetObjectPreload(std::uint8_t type, ObjectPreload preload) {
  // Type 0 has no row, which leaves the pair (0, null) free to mean reset. Null with a type that
  // has a row just empties that row's preload.
  if (type == 0 && preload == nullptr) {
    for (SavedRow& saved : s_saved)
      if (saved.row != nullptr) {
        saved.row->preload = saved.preload;
        saved = {};
      }
    return;
  }
  ObjectPreloadRow* row = FindRow(type);
  if (row == nullptr) return;
  // Only the first change of a row is saved. Replacing 57 and then 58 hits the same coin row
  // twice, and the slot keeps Coin::Preload rather than the first replacement. Slots fill from the
  // front and are cleared together, so a free slot means the row is not saved further on.
  for (SavedRow& saved : s_saved) {
    if (saved.row == row) break;
    if (saved.row == nullptr) {
      saved = {row, row->preload};
      break;
    }
  }
  row->preload = preload;
}
