// The file manager's reader when the platform hands it none: each read is done on
// the game thread as it starts and its completion waits, as a finished read of the
// I/O thread would, for the next wait or pump. Runs repeat exactly.
#pragma once

#include <array>

#include "runtime/files/async_reader.h"

namespace FileManager {

class InlineReader final : public AsyncReader {
 public:
  static constexpr int kMaxPosted = 4;

  void StartRead(Platform::FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                 void* context) override;
  int WaitAlertable(int timeoutMs) override;
  int RunPosted() override;
  int Outstanding() const override { return m_count; }
  void WaitUntilPosted() override {}

 private:
  struct Done {
    Completion completion;
    void* context;
    int error;
    std::uint32_t bytesRead;
  };
  std::array<Done, kMaxPosted> m_posted{};
  int m_first = 0;
  int m_count = 0;
};

}  // namespace FileManager
