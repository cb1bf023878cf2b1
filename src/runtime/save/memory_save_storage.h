// A save file kept in memory: for headless runs, tests and fuzzing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/save/save_storage.h"

class MemorySaveStorage : public SaveStorage {
 public:
  bool Exists() override;
  ReadResult ReadAll(std::uint8_t* out, std::size_t capacity) override;
  WriteResult WriteAll(const std::uint8_t* bytes, std::size_t size) override;
  KeepResult KeepCopy() override;
  void Remove() override;
  std::string Describe() const override;

  // No value: there is no file.
  std::optional<std::vector<std::uint8_t>> m_file;
  // The kept copy of a file the game could not use.
  std::optional<std::vector<std::uint8_t>> m_kept;
  // Present, but every read fails with this reason (empty: readable).
  std::string m_unreadable;
  bool m_failWrites = false;
  int m_writeCount = 0;
};
