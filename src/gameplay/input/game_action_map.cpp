/*
 * Answers whether a game action is pressed, held or released, from the keyboard or the first pad.
 * Three arrays indexed by action hold a pad mask, a key and an alternate key; construction fills
 * them from the default table and the setters can rebind single entries. The three queries all go
 * through Test, which differs only in the key state and pad word it is given.
 */
#include "gameplay/input/game_action_map.h"

#include "runtime/app/language.h"
#include "runtime/base/assert.h"
#include "runtime/input/input.h"

namespace {

// The pad side is a bit mask and the keyboard side two key codes, either of which triggers the
// action. Rows may repeat each other: 4, 9 and 17 all use 0x0040 and space, so they fire together
// and the caller picks the one it means.
struct Binding {
  std::uint16_t mask;
  std::uint16_t key;
  std::uint16_t altKey;
};

using Map = GameActionMap;

// Row per action; 19..22 stay unbound.
constexpr Binding kDefaults[GameActionMap::kActionCount] = {
    {0x0008, Input::kKeyArrowLeft, Input::kKeyArrowLeft},
    {0x0002, Input::kKeyArrowRight, Input::kKeyArrowRight},
    {0x0001, Input::kKeyArrowUp, Input::kKeyArrowUp},
    {0x0004, Input::kKeyArrowDown, Input::kKeyArrowDown},
    {0x0040, Input::kKeySpace, Input::kKeySpace},
    {0x0010, Input::kKeyLeftControl, Input::kKeyRightControl},
    {0x0020, Input::kKeyLeftAlt, Input::kKeyRightAlt},
    {0x0080, Map::kKeyM, Map::kKeyM},  // French keyboards: alternate is the semicolon
    {0x4000, Map::kKeyS, Map::kKeyS},
    {0x0040, Input::kKeySpace, Input::kKeySpace},
    {0x0020, Input::kKeyLeftAlt, Input::kKeyLeftAlt},
    {0x8000, Map::kKeyReturn, Map::kKeyReturn},
    {0x0800, Input::kKeyEscape, Input::kKeyEscape},
    {0x0001, Input::kKeyArrowUp, Input::kKeyArrowUp},
    {0x0004, Input::kKeyArrowDown, Input::kKeyArrowDown},
    {0x0002, Input::kKeyArrowRight, Input::kKeyArrowRight},
    {0x0008, Input::kKeyArrowLeft, Input::kKeyArrowLeft},
    {0x0040, Input::kKeySpace, Input::kKeySpace},
    {0x0020, Input::kKeyLeftAlt, Input::kKeyLeftAlt},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0x1000, Input::kKeyLeftShift, Input::kKeyRightShift},
    {0x0200, Map::kKeyZ, Map::kKeySlash},
};

// The action indexes the arrays directly, so each accessor checks it first.
void CheckAction(int action) { Assert(action >= 0 && action < GameActionMap::kActionCount); }

}  // namespace

// Reads the language once, at construction; a later change needs SetDefaults.
GameActionMap::GameActionMap() : GameActionMap(g_languageIndex) {}

GameActionMap::GameActionMap(int languageIndex) { SetDefaults(languageIndex); }

// Overwrites every binding, including those set one by one.
void GameActionMap::SetDefaults(int languageIndex) {
  for (int action = 0; action < kActionCount; ++action) SetMask(action, kDefaults[action].mask);
  for (int action = 0; action < kActionCount; ++action) SetKey(action, kDefaults[action].key);
  for (int action = 0; action < kActionCount; ++action) SetAltKey(action, kDefaults[action].altKey);
  // Has to follow the loops, which would put the M key back.
  if (languageIndex == kFrenchLanguage) SetAltKey(kCat, kKeySemicolon);
}

void GameActionMap::SetMask(int action, std::uint16_t mask) {
  CheckAction(action);
  m_masks[action] = mask;
}

void GameActionMap::SetKey(int action, std::uint16_t key) {
  CheckAction(action);
  m_keys[action] = key;
}

void GameActionMap::SetAltKey(int action, std::uint16_t key) {
  CheckAction(action);
  m_altKeys[action] = key;
}

std::uint16_t GameActionMap::GetMask(int action) const {
  CheckAction(action);
  return m_masks[action];
}

std::uint16_t GameActionMap::GetKey(int action) const {
  CheckAction(action);
  return m_keys[action];
}

std::uint16_t GameActionMap::GetAltKey(int action) const {
  CheckAction(action);
  return m_altKeys[action];
}

// The keyboard is asked first and a match there ends the test; a missing keyboard or pad just
// counts as no input.
bool GameActionMap::Test(int action, std::uint32_t keyState, Word padWord) const {
  CheckAction(action);
  if (const Input::Keyboard* keyboard = Input::GetKeyboard()) {
    if (keyboard->GetKeyState(m_keys[action]) == keyState || keyboard->GetKeyState(m_altKeys[action]) == keyState)
      return true;
  }
  const Input::Pad* pad = Input::GetPad(0);
  if (!pad) return false;
  const std::uint16_t word = padWord == kPressedWord ? pad->m_pressed : padWord == kHeldWord ? pad->m_held : pad->m_released;
  // One shared bit is enough: a word of 0x0009 matches the mask 0x0008. An unbound action has mask
  // 0 and never matches on the pad.
  return (word & m_masks[action]) != 0;
}

// Key state and pad word must name the same phase, or the two devices would answer differently.
bool GameActionMap::IsActionPressed(int action) const { return Test(action, Input::kKeyPressed, kPressedWord); }

bool GameActionMap::IsActionHeld(int action) const { return Test(action, Input::kKeyHeld, kHeldWord); }

bool GameActionMap::IsActionReleased(int action) const { return Test(action, Input::kKeyReleased, kReleasedWord); }
