// The file manager's reader when the platform hands it none: each read is done on
// the game thread as it starts and its completion waits, as a finished read of the
// I/O thread would, for the next wait or pump. Runs repeat exactly.
#pragma once

#include "runtime/files/async_reader.h"

namespace FileManager {

class InlineReader final : public AsyncReader {
 public:
  void StartRead(Platform::FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                 void* context) override;
  int WaitAlertable(int timeoutMs) override;
  int RunPosted() override;
  int Outstanding() const override { return m_posted.count; }
  void WaitUntilPosted() override {}

 private:
  Ring<Done> m_posted;
};

}  // namespace FileManager
