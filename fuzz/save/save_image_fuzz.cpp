// Any bytes as the save file: start-up reads it, the title screen checks it and
// takes the slots or the save menu repairs it; nothing may read out of bounds.
#include <cstddef>
#include <cstdint>

#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemorySaveStorage storage;
  storage.m_file.emplace(data, data + size);
  SaveData::SetStorage(&storage);
  SaveData::SetWriteEnabled(true);

  EepromData::Init();
  if (SaveData::IsSaveValid()) {
    EepromData::LoadSlotsFromSaveBuffer();
    unsigned sink = 0;
    for (int slot = 0; slot < EepromData::kSlotCount; ++slot) {
      EepromData::SetCurrentSlot(slot);
      sink += EepromData::GetProgress(slot) + EepromData::GetCurrency();
      for (unsigned level = 0; level < SaveSlot::kLevelLimit; ++level) {
        sink += EepromData::IsLevelComplete(level) + EepromData::GetLevelCoinCount(level);
        sink += static_cast<unsigned>(EepromData::GetLevelCoinMask(level));
      }
      for (unsigned item = 0; item < SaveSlot::kUnlockCount; ++item) sink += EepromData::IsUnlocked(item);
    }
    // A level banked on top of what the file says.
    EepromData::SetLevelCoinCount(1, static_cast<std::uint8_t>(sink & 0x3f));
    EepromData::Commit();
  } else {
    SaveData::ValidateHeader();
    SaveData created;
    EepromData::LoadSlotsFromSaveBuffer();
    SaveBytes::ComputeSaveChecksum(SaveData::GetBufferSpan());
    SaveData::Write();
  }
  return 0;
}
