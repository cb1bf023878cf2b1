#include "runtime/files/inline_reader.h"

#include "runtime/base/assert.h"

namespace FileManager {

void InlineReader::StartRead(Platform::FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                             void* context) {
  Assert(m_posted.count < kMaxOutstanding, "InlineReader: more than %d reads outstanding\n", kMaxOutstanding);
  m_posted.Push(Read(handle, buffer, capacity, completion, context));
}

// Every read is finished once started: waiting only runs what was posted.
int InlineReader::WaitAlertable(int /*timeoutMs*/) { return RunPosted(); }

// Only what was posted on entry runs: a read started by a completion finishes at a
// later wait, as with the I/O thread.
int InlineReader::RunPosted() {
  int ran = 0;
  for (int taken = m_posted.count; taken > 0; --taken) {
    m_posted.Pop().Run();
    ++ran;
  }
  return ran;
}

}  // namespace FileManager
