/*
 * Keeps the slot records in memory, apart from the byte buffer that SaveData reads and flushes.
 * Init must come first, because every access to the records asserts that they exist;
 * LoadSlotsFromSaveBuffer then fills them from the buffer. Accessors change only the records in
 * memory, and a commit carries the current one back through StoreSlot, the checksum and the flush.
 * The current slot number, the saving switch, the outfits and the state query are shared
 * file-level state.
 */
#include "runtime/save/eeprom_data.h"

#include <bit>
#include <memory>
#include <new>

#include "runtime/base/assert.h"
#include "runtime/save/save_data.h"

namespace {

struct StateValue {
  int state;
  std::uint8_t value;
};

// Pairs of game state and coin level. States may be skipped (22 has no entry), and values start at
// 1 so that 0 can mean "no coin level".
constexpr StateValue kCoinLevels[] = {
    {19, 1}, {20, 2}, {21, 3}, {23, 4},  {24, 5},  {25, 6},  {32, 7},  {33, 8},
    {34, 9}, {39, 10}, {40, 11}, {42, 12}, {48, 13}, {50, 14}, {51, 15},
};

// Covers more states than the coin table: state 29 has progress 7 but no coin level, so the same
// state can have different numbers in the two tables (32 is coin level 7 and progress 9).
constexpr StateValue kProgressValues[] = {
    {19, 1},  {20, 2},  {21, 3},  {23, 4},  {24, 5},  {25, 6},  {29, 7},  {30, 8},
    {32, 9},  {33, 10}, {34, 11}, {36, 12}, {37, 13}, {39, 14}, {40, 15}, {42, 16},
    {44, 17}, {45, 18}, {48, 19}, {50, 20}, {51, 21}, {52, 22},
};

template <std::size_t N>
std::uint8_t LookUp(const StateValue (&table)[N], int state) {
  for (const StateValue& entry : table) {
    if (entry.state == state) return entry.value;
  }
  return 0;
}

constexpr std::uint8_t kFillAllCoinCount = 100;
// Keeps a shift count within 0 to 31, the valid range for the 32-bit level word.
constexpr unsigned kLevelBitMask = 31;

std::unique_ptr<std::array<SaveSlot, EepromData::kSlotCount>> g_pEepromData;
// Stays within the slot range: Init sets 0 and SetCurrentSlot ignores bad numbers, so Current can
// index without a check.
int s_currentSlot = 0;
bool s_savingEnabled = false;
std::array<std::uint8_t, EepromData::kGirlCount> s_savedOutfits{};
EepromData::CurrentStateQuery s_currentStateQuery = nullptr;

bool IsSlot(int slot) { return slot >= 0 && slot < EepromData::kSlotCount; }

std::array<SaveSlot, EepromData::kSlotCount>& Image() {
  Assert(g_pEepromData != NULL);
  return *g_pEepromData;
}

}  // namespace

// The records start zeroed and stay so until LoadSlotsFromSaveBuffer runs; a commit before that
// would store a zeroed record over the current slot's bytes in the buffer.
int EepromData::Init() {
  g_pEepromData.reset(new (std::nothrow) std::array<SaveSlot, kSlotCount>());
  s_currentSlot = 0;
  SaveData::Init(SaveData::kImageSize);
  s_savingEnabled = true;
  Assert(g_pEepromData != NULL);
  ClearSavedOutfits();
  return kFirstGameState;
}

void EepromData::LoadSlotsFromSaveBuffer() {
  const SaveData::Buffer buffer = SaveData::GetBufferSpan();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Each record reads exactly kSize bytes from its own offset, so the buffer must reach at least
    // that far past the last slot's offset.
    Image()[slot].LoadFrom(buffer.subspan(SaveData::GetSlotOffset(slot)).first<SaveSlot::kSize>());
  }
}

SaveSlot& EepromData::Current() { return Image()[s_currentSlot]; }

const SaveSlot& EepromData::GetSlot(int slot) {
  Assert(IsSlot(slot));
  return Image()[slot];
}

// Has no range check of its own; callers pass the current slot or a loop index.
void EepromData::StoreSlot(int slot) {
  Image()[slot].StoreTo(SaveData::GetBufferSpan().subspan(SaveData::GetSlotOffset(slot)).first<SaveSlot::kSize>());
}

// The checksum is computed after the records are stored and before the flush, so the written bytes
// and their checksum agree. The result is that of the flush.
bool EepromData::CommitStored() {
  SaveBytes::ComputeSaveChecksum(SaveData::GetBufferSpan());
  return SaveData::Flush();
}

bool EepromData::Commit() {
  // With saving switched off this counts as success: neither the buffer nor the file is touched,
  // and callers see no failure.
  if (!s_savingEnabled) return true;
  StoreSlot(s_currentSlot);
  return CommitStored();
}

void EepromData::SetCurrentSlot(int slot) {
  if (IsSlot(slot)) s_currentSlot = slot;
}

int EepromData::GetCurrentSlot() { return s_currentSlot; }

void EepromData::EraseSlot(int slot) {
  if (!IsSlot(slot)) return;
  Image()[slot].Clear();
  Commit();
}

void EepromData::CopySlot(int destination, int source) {
  if (!IsSlot(destination) || !IsSlot(source)) return;
  Image()[destination] = Image()[source];
  Commit();
}

void EepromData::ClearAll() {
  for (SaveSlot& slot : Image()) slot.Clear();
  // The records in memory are cleared even when saving is off; only the buffer and the file are
  // then left alone.
  if (!s_savingEnabled) return;
  // Clearing the save data means all of it, not just the slot in use.
  for (int slot = 0; slot < kSlotCount; ++slot) StoreSlot(slot);
  CommitStored();
}

void EepromData::FillAll() {
  SaveSlot& slot = Current();
  slot.SetInUse(1);
  std::uint32_t bits = slot.LevelBits();
  // Level n owns bit n - 1, so level 1 sets bit 0. Level 0 wraps in unsigned arithmetic and the
  // mask turns it into bit 31.
  for (unsigned level = 0; level < SaveSlot::kLevelLimit; ++level) bits |= 1u << ((level - 1) & kLevelBitMask);
  slot.SetLevelBits(bits);
  slot.SetProgress(SaveSlot::kLastProgress);
  for (unsigned level = SaveSlot::kFirstCoinLevel; level <= SaveSlot::kLastCoinLevel; ++level) {
    slot.SetCoinMask(level, ~std::uint64_t{0});
    slot.SetCoinCount(level, kFillAllCoinCount);
  }
  slot.SetCoins(kFillAllCoins);
}

bool EepromData::IsSavingEnabled() { return s_savingEnabled; }
void EepromData::SetSavingEnabled(bool enabled) { s_savingEnabled = enabled; }

void EepromData::SetSlotInUse(std::uint8_t value, int slot) {
  if (IsSlot(slot)) Image()[slot].SetInUse(value);
}

void EepromData::SetProgress(std::uint8_t progress) { Current().SetProgress(progress); }

std::uint8_t EepromData::GetProgress(int slot) { return IsSlot(slot) ? Image()[slot].Progress() : 0; }

void EepromData::SetCurrency(std::uint32_t coins) { Current().SetCoins(coins); }
std::uint32_t EepromData::GetCurrency() { return Current().Coins(); }
void EepromData::SetFinalLevel(std::uint8_t value) { Current().SetFinalLevel(value); }
std::uint8_t EepromData::GetFinalLevel() { return Current().FinalLevel(); }

// Uses the same bit mapping as FillAll and IsLevelComplete, so the three must change together:
// progress 5 sets bit 4, which is 0x10. Bits already set are kept.
void EepromData::SetLevelComplete(unsigned progress) {
  if (progress >= SaveSlot::kLevelLimit) return;
  SaveSlot& slot = Current();
  slot.SetLevelBits(slot.LevelBits() | 1u << ((progress - 1) & kLevelBitMask));
}

bool EepromData::IsLevelComplete(unsigned progress) {
  if (progress >= SaveSlot::kLevelLimit) return false;
  return (Current().LevelBits() >> ((progress - 1) & kLevelBitMask)) & 1u;
}

void EepromData::SetLevelCoinMask(unsigned level, std::uint64_t mask) { Current().SetCoinMask(level, mask); }
std::uint64_t EepromData::GetLevelCoinMask(unsigned level) { return Current().CoinMask(level); }
void EepromData::SetLevelCoinCount(unsigned level, std::uint8_t count) { Current().SetCoinCount(level, count); }
std::uint8_t EepromData::GetLevelCoinCount(unsigned level) { return Current().CoinCount(level); }

// One set bit is one coin, so mask 0b1011 counts 3. The separately stored coin count is not
// consulted.
int EepromData::CountLevelCoins(unsigned level) { return std::popcount(Current().CoinMask(level)); }

int EepromData::CountAllCoins() {
  int count = 0;
  for (unsigned level = SaveSlot::kFirstCoinLevel; level <= SaveSlot::kLastCoinLevel; ++level) {
    count += CountLevelCoins(level);
  }
  return count;
}

void EepromData::SetUnlock(unsigned item) { Current().SetUnlock(item, true); }
void EepromData::ClearUnlock(unsigned item) { Current().SetUnlock(item, false); }
bool EepromData::IsUnlocked(unsigned item) { return Current().IsUnlocked(item); }
void EepromData::ClearUnlocks() { Current().ClearUnlocks(); }

std::uint8_t EepromData::GetCoinLevel(int gameState) { return LookUp(kCoinLevels, gameState); }
std::uint8_t EepromData::GetProgressForState(int gameState) { return LookUp(kProgressValues, gameState); }

void EepromData::SetCurrentStateQuery(CurrentStateQuery query) { s_currentStateQuery = query; }

// Without an installed query the answer is 0, the same as for a state missing from the table.
std::uint8_t EepromData::GetCoinLevel() {
  return s_currentStateQuery ? GetCoinLevel(s_currentStateQuery()) : 0;
}

std::uint8_t EepromData::GetProgressForState() {
  return s_currentStateQuery ? GetProgressForState(s_currentStateQuery()) : 0;
}

// Held outside the slot records, so changing slots does not change them and a commit does not
// write them; Init clears them.
void EepromData::SaveOutfits(const std::array<std::uint8_t, kGirlCount>& outfits) { s_savedOutfits = outfits; }

std::uint8_t EepromData::GetSavedOutfit(int girl) {
  return girl >= 0 && girl < kGirlCount ? s_savedOutfits[static_cast<std::size_t>(girl)] : 0;
}

void EepromData::ClearSavedOutfits() { s_savedOutfits.fill(0); }
