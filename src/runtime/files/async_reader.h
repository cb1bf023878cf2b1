// What the file manager needs from the reader of its queued files: whole files read
// into buffers the game thread owns, each read's completion run on the game thread
// when it waits or pumps. The platform's I/O thread implements it; without one the
// manager uses InlineReader.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/files/file_io.h"

namespace FileManager {

class AsyncReader {
 public:
  // error is 0 or an errno value; bytesRead is what arrived in the buffer.
  using Completion = void (*)(int error, std::uint32_t bytesRead, void* context);

  virtual ~AsyncReader() = default;
  // Reads the file from offset 0 into buffer (at most capacity bytes). The buffer
  // and the handle stay valid until the completion has run.
  virtual void StartRead(Platform::FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                         void* context) = 0;
  // Waits up to timeoutMs (negative: no limit) for a finished read and runs what was
  // posted when it began; answers how many ran, 0 at once with nothing outstanding.
  virtual int WaitAlertable(int timeoutMs) = 0;
  // Runs the completions already posted, without waiting.
  virtual int RunPosted() = 0;
  // Reads started whose completion has not run yet.
  virtual int Outstanding() const = 0;
  // Blocks until a completion is posted, without running it.
  virtual void WaitUntilPosted() = 0;

  // Reads started and not yet completed at most at once.
  static constexpr int kMaxOutstanding = 4;

 protected:
  // A finished read whose completion has not run yet.
  struct Done {
    Completion completion;
    void* context;
    int error;
    std::uint32_t bytesRead;
    void Run() const { completion(error, bytesRead, context); }
  };
  // The whole read, on the calling thread.
  static Done Read(Platform::FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                   void* context) {
    int error = 0;
    const std::int64_t n = Platform::ReadFromStart(handle, buffer, capacity, &error);
    return {completion, context, n < 0 ? error : 0, n < 0 ? 0u : static_cast<std::uint32_t>(n)};
  }
  // A fixed ring: no more than kMaxOutstanding reads exist at once, so it never overflows.
  template <typename T>
  struct Ring {
    std::array<T, kMaxOutstanding> items{};
    int first = 0, count = 0;
    void Push(const T& item) { items[(first + count++) % kMaxOutstanding] = item; }
    T Pop() {
      T item = items[first];
      first = (first + 1) % kMaxOutstanding;
      --count;
      return item;
    }
  };
};

using AsyncReaderMaker = std::unique_ptr<AsyncReader> (*)();

}  // namespace FileManager
