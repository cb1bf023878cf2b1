/*
 * Turns a game-state number into the name shown for it, by indexing a fixed table whose order is
 * the numbering itself. Moving or inserting a name therefore renames every state after it, and the
 * table must stay in step with kMarkerCount.
 */
#include <cstdint>

#include "runtime/base/assert.h"
#include "runtime/flow/game_flow.h"

namespace {

// The debug screens list every game state by these names.
constexpr const char* kMarkerNames[kMarkerCount] = {
    "You are Here",
    "Menu",
    "Boot Screens",
    "Title Screen",
    "File Select",
    "StoryBook Mode",
    "Oriskas Shoppe",
    "Memorable Moments",
    "Memorable Images",
    "Language Select",
    "Main Gym",
    "Gym Room 1",
    "Gym Room 2",
    "Gym Room 3",
    "Gym Room 4",
    "Gym Room 5",
    "Gym Room 6",
    "Gym Room 7",
    "CS1 - Intro",
    "Farm 1",
    "Farm 2",
    "Farm 3",
    "CS2 - Off To Town",
    "Country 1",
    "Country 2",
    "Country 3",
    "CS3 - City Skyline",
    "Hulgar Mode 1",
    "Hulgar Mode 2",
    "Hulgar Mode 3",
    "Oriska's Room",
    "CS5 - Oriska",
    "City Streets 1",
    "City Streets 2",
    "City Streets 3",
    "CS6 - Tamsel",
    "Knight",
    "Sabeth's Room",
    "CS7 - Sabeth",
    "Rooftops 1",
    "Rooftops 2",
    "CS8 - Errant Balloon",
    "Rooftops 3",
    "CS9 - Skies Over Town",
    "Gorvald",
    "Peliane's Room",
    "CS10 - Peliane",
    "CS11 - Four Friends",
    "Castle 1",
    "CS12 - The Dance",
    "Castle 2",
    "Castle 3",
    "Dravien",
    "CS13 - The Big Finale",
    "CS14 - Epilogue",
    "Credits",
    "Save",
    "Clear Save Data",
    "Unlock all",
    "Cannot Access Save",
    "Corrupted Save",
};

}  // namespace

const char* GetMarkerName(int flowIndex) {
  // Numbers 0 to 60 pass: 60 gives "Corrupted Save", and 61 is reported here.
  if (flowIndex >= kMarkerCount) Debug::AssertFail("flowIndex < MARKER_COUNT", __FILE__, __LINE__);
  if (flowIndex < 0) {
    // A negative index stands for the top of the stack, which must exist.
    if (Game::GetFlowStackDepth() == 0)
      Debug::AssertFail("!LIST_EMPTY(&s_gameflowstack, GameFlowStack)", __FILE__, __LINE__);
    // Every negative index gets entry 0, whatever number is on top of the stack.
    return kMarkerNames[0];
  }
  // The pointer refers to a string literal, so it stays valid for the whole run and must not be
  // freed.
  return kMarkerNames[flowIndex];
}
