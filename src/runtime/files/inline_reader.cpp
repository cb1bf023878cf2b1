#include "runtime/files/inline_reader.h"

#include "runtime/base/assert.h"

namespace FileManager {

void InlineReader::StartRead(Platform::FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                             void* context) {
  Assert(m_count < kMaxPosted, "InlineReader: more than %d reads outstanding\n", kMaxPosted);
  int error = 0;
  const std::int64_t n = Platform::ReadFromStart(handle, buffer, capacity, &error);
  const std::uint32_t bytes = n < 0 ? 0u : static_cast<std::uint32_t>(n);
  if (n >= 0) error = 0;
  m_posted[(m_first + m_count) % kMaxPosted] = {completion, context, error, bytes};
  ++m_count;
}

// Every read is finished once started: waiting only runs what was posted.
int InlineReader::WaitAlertable(int /*timeoutMs*/) { return RunPosted(); }

// Only what was posted on entry runs: a read started by a completion finishes at a
// later wait, as with the I/O thread.
int InlineReader::RunPosted() {
  int ran = 0;
  for (int taken = m_count; taken > 0; --taken) {
    const Done done = m_posted[m_first];
    m_first = (m_first + 1) % kMaxPosted;
    --m_count;
    done.completion(done.error, done.bytesRead, done.context);
    ++ran;
  }
  return ran;
}

}  // namespace FileManager
