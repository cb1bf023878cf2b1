// One I/O worker thread that reads whole files into buffers the game thread
// owns. A finished read is only posted; its completion routine runs on the
// thread that later waits alertably (WaitAlertable / RunPosted), so whatever the
// routine changes is touched by one thread only.
//
// The reader never allocates after construction: the game thread's operator new
// belongs to the program's heap, and a block must not change threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/files/file_io.h"
#include "runtime/files/async_reader.h"

namespace Platform {

// The file manager's reader on a thread of its own.
class AsyncReader final : public FileManager::AsyncReader {
 public:
  using Completion = FileManager::AsyncReader::Completion;

  AsyncReader();
  // Lets the read in hand finish, drops posted completions, joins the worker.
  ~AsyncReader() override;
  AsyncReader(const AsyncReader&) = delete;
  AsyncReader& operator=(const AsyncReader&) = delete;

  // Reads the file from offset 0 into buffer (at most capacity bytes). The
  // buffer and the handle must stay valid until the completion has run.
  void StartRead(FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                 void* context) override;

  // Waits up to timeoutMs (negative: no limit) for a finished read and runs every
  // posted completion here. Returns how many ran; 0 at once when nothing is outstanding.
  int WaitAlertable(int timeoutMs) override;
  // Runs the completions already posted, without waiting.
  int RunPosted() override;

  // Reads started whose completion has not run yet.
  int Outstanding() const override;
  // Blocks until a completion is posted, without running it (lets tests hold a
  // finished read back from the game thread).
  void WaitUntilPosted() override;

 private:
  struct Request {
    FileHandle handle;
    void* buffer;
    std::uint32_t capacity;
    Completion completion;
    void* context;
  };
  // Spins briefly until pred holds before sleeping: a read handed over and its
  // completion taken back cost two thread wake-ups otherwise, more than a small file's read.
  template <typename Pred>
  static void SpinFor(Pred pred);

  static void* ThreadMain(void* self);
  void WorkerLoop();
  int RunTaken(std::unique_lock<std::mutex>& lock);

  mutable std::mutex m_mutex;
  std::condition_variable m_workReady;
  std::condition_variable m_doneReady;
  Ring<Request> m_requests;
  Ring<Done> m_posted;
  int m_outstanding = 0;
  // Mirrors of the two rings' counts, read without the lock while spinning.
  std::atomic<int> m_requestCount{0};
  std::atomic<int> m_postedCount{0};
  bool m_stop = false;
  std::uintptr_t m_worker = 0;  // the pthread_t, kept opaque so callers see no OS header
};

}  // namespace Platform
