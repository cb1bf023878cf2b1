// The level's numbered actions as input tests: each action is one pad button mask
// and two keyboard keys, and counts when either key or the pad does.
#pragma once

#include <cstdint>

class GameActionMap {
 public:
  static constexpr int kActionCount = 25;

  // Actions a query asks for; 8 and 13..18 are bound but unread, 19..22 unbound.
  enum Action : int {
    kLeft = 0,
    kRight = 1,
    kUp = 2,
    kDown = 3,
    kJump = 4,
    kAttack = 5,
    kGesture = 6,
    kCat = 7,
    kConfirm = 9,
    kBack = 10,
    kPause = 11,
    kPauseAlt = 12,
    kNextGirl = 23,
    kPreviousGirl = 24,
  };

  // Keyboard codes of the table beyond those the input service names.
  static constexpr std::uint16_t kKeyReturn = 28;
  static constexpr std::uint16_t kKeyS = 31;
  static constexpr std::uint16_t kKeySemicolon = 39;
  static constexpr std::uint16_t kKeyZ = 44;
  static constexpr std::uint16_t kKeyM = 50;
  static constexpr std::uint16_t kKeySlash = 53;

  static constexpr int kFrenchLanguage = 1;

  // The cat key follows the game's language.
  GameActionMap();
  // For a given language index (0 English .. 5 Dutch).
  explicit GameActionMap(int languageIndex);

  void SetDefaults(int languageIndex);
  void SetMask(int action, std::uint16_t mask);
  void SetKey(int action, std::uint16_t key);
  void SetAltKey(int action, std::uint16_t key);
  std::uint16_t GetMask(int action) const;
  std::uint16_t GetKey(int action) const;
  std::uint16_t GetAltKey(int action) const;

  // The keyboard is asked first, pad 0 only when neither key answers; with neither
  // device every query is false.
  bool IsActionPressed(int action) const;
  bool IsActionHeld(int action) const;  // not on the frame of the press
  bool IsActionReleased(int action) const;

  bool IsLeftHeldOnly() const { return IsActionHeld(kLeft) && !IsActionHeld(kRight); }
  bool IsRightHeldOnly() const { return IsActionHeld(kRight) && !IsActionHeld(kLeft); }
  bool IsHorizontalHeld() const { return IsLeftHeldOnly() || IsRightHeldOnly(); }
  bool IsHorizontalPressed() const { return IsActionPressed(kLeft) || IsActionPressed(kRight); }
  bool IsUpHeld() const { return IsActionHeld(kUp); }
  bool IsDownHeld() const { return IsActionHeld(kDown); }
  bool IsDownPressed() const { return IsActionPressed(kDown); }
  bool IsJumpPressed() const { return IsActionPressed(kJump); }
  bool IsJumpHeld() const { return IsActionHeld(kJump); }
  bool IsAttackPressed() const { return IsActionPressed(kAttack); }
  bool IsGesturePressed() const { return IsActionPressed(kGesture); }
  bool IsCatPressed() const { return IsActionPressed(kCat); }
  bool IsConfirmPressed() const { return IsActionPressed(kConfirm); }
  bool IsBackReleased() const { return IsActionReleased(kBack); }
  bool IsPausePressed() const { return IsActionPressed(kPause) || IsActionPressed(kPauseAlt); }
  bool IsNextGirlReleased() const { return IsActionReleased(kNextGirl); }
  bool IsPreviousGirlReleased() const { return IsActionReleased(kPreviousGirl); }

 private:
  enum Word { kPressedWord, kHeldWord, kReleasedWord };
  bool Test(int action, std::uint32_t keyState, Word padWord) const;

  std::uint16_t m_masks[kActionCount] = {};
  std::uint16_t m_keys[kActionCount] = {};
  std::uint16_t m_altKeys[kActionCount] = {};
};
