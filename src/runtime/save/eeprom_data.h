// The saved progress in memory: three slot records, the current slot that every
// accessor works on, and the outfits remembered between levels (not saved).
// A commit copies the current slot into the save buffer and writes the file.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/save/save_slot.h"

class EepromData {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr int kGirlCount = 4;
  static constexpr int kFirstGameState = 2;
  static constexpr std::uint32_t kFillAllCoins = 1500;

  // Zeroes the image, reads the save file into the save buffer (SaveData::Init)
  // and answers the game state the game starts in.
  static int Init();

  // The title screen's step once the save is accepted: the three records from the buffer.
  static void LoadSlotsFromSaveBuffer();

  // Stores the current slot in the save buffer, checksums it and flushes.
  static bool Commit();

  // Slots 0 to 2; other numbers are ignored.
  static void SetCurrentSlot(int slot);
  static int GetCurrentSlot();

  static void EraseSlot(int slot);
  static void CopySlot(int destination, int source);
  static void ClearAll();
  // Debug unlock-all; does not commit.
  static void FillAll();

  static bool IsSaveAvailable() { return true; }
  static bool IsSavingEnabled();
  static void SetSavingEnabled(bool enabled);

  static void SetSlotInUse(std::uint8_t value, int slot);
  static void SetProgress(std::uint8_t progress);
  // Any slot, for the file-select labels; 0 for a number outside 0..2.
  static std::uint8_t GetProgress(int slot);
  static void SetCurrency(std::uint32_t coins);
  static std::uint32_t GetCurrency();
  // In-place changes of the balance; it always acts on the current slot.
  class CurrencyRef {
   public:
    CurrencyRef& operator=(std::uint32_t coins) { SetCurrency(coins); return *this; }
    CurrencyRef& operator+=(std::uint32_t coins) { SetCurrency(GetCurrency() + coins); return *this; }
    CurrencyRef& operator-=(std::uint32_t coins) { SetCurrency(GetCurrency() - coins); return *this; }
    operator std::uint32_t() const { return GetCurrency(); }
  };
  static CurrencyRef GetCurrencyPtr() { return {}; }
  static void SetFinalLevel(std::uint8_t value);
  static std::uint8_t GetFinalLevel();

  static void SetLevelComplete(unsigned progress);
  static bool IsLevelComplete(unsigned progress);
  static void SetLevelCoinMask(unsigned level, std::uint64_t mask);
  static std::uint64_t GetLevelCoinMask(unsigned level);
  static void SetLevelCoinCount(unsigned level, std::uint8_t count);
  static std::uint8_t GetLevelCoinCount(unsigned level);
  static int CountLevelCoins(unsigned level);
  static int CountAllCoins();

  static void SetUnlock(unsigned item);
  static void ClearUnlock(unsigned item);
  static bool IsUnlocked(unsigned item);
  static void ClearUnlocks();

  // Coin level 1..15 and story progress 1..22 of a game state; 0 for any other state.
  static std::uint8_t GetCoinLevel(int gameState);
  static std::uint8_t GetProgressForState(int gameState);
  // The same for the game flow's current state, through the query the flow installs.
  using CurrentStateQuery = int (*)();
  static void SetCurrentStateQuery(CurrentStateQuery query);
  static std::uint8_t GetCoinLevel();
  static std::uint8_t GetProgressForState();

  // The player team hands in the outfit of each girl (the heroine and her companions).
  static void SaveOutfits(const std::array<std::uint8_t, kGirlCount>& outfits);
  // Girl 0 to 3; 0 for any other.
  static std::uint8_t GetSavedOutfit(int girl);
  static void ClearSavedOutfits();

  static const SaveSlot& GetSlot(int slot);

 private:
  static SaveSlot& Current();
  static void StoreSlot(int slot);
  static bool CommitStored();
};
