// A save file kept in memory behind SaveData, fresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"

class SaveFixture : public ::testing::Test {
 public:
  // A file as the game would have written it, with one distinct byte pattern per slot.
  static std::vector<std::uint8_t> ValidFile() {
    std::vector<std::uint8_t> file(SaveData::kBufferSize, 0);
    file[0] = 1;
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot) {
      file[SaveData::GetSlotOffset(slot) + SaveSlot::kProgressOffset] = static_cast<std::uint8_t>(3 + slot);
    }
    SaveBytes::ComputeSaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize));
    return file;
  }

 protected:
  void SetUp() override {
    SaveData::SetStorage(&m_storage);
    SaveData::SetWriteEnabled(true);
    SaveBytes::ClearSaveMachineIdCache();
  }
  void TearDown() override { SaveData::SetStorage(nullptr); }

  std::vector<std::uint8_t> Buffer() const {
    return {SaveData::GetBuffer(), SaveData::GetBuffer() + SaveData::kBufferSize};
  }

  MemorySaveStorage m_storage;
};
