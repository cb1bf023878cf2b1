/*
 * Hands file reads to one worker thread and brings their completions back to the thread that waits
 * for them. StartRead puts a request into m_requests, WorkerLoop takes it out, reads with the lock
 * released and puts the result into m_posted, and RunTaken runs the completion on the waiting
 * thread. m_mutex guards both rings, m_outstanding and m_stop. The atomic counts are only hints
 * for spinning; whoever spun checks the real state again under the lock.
 */
#include "platform/files/async_reader.h"

#include <pthread.h>

#include <chrono>

#include "runtime/base/assert.h"

namespace Platform {

namespace {

constexpr auto kSpinTime = std::chrono::microseconds(50);

// Tells the core a spin-wait is running, where the processor has such a hint.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

template <typename Pred>
void AsyncReader::SpinFor(Pred pred) {
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  while (!pred()) {
    // The clock is read once per 64 tries, so the spin spends its time on pred and not on asking
    // the time.
    for (int i = 0; i < 64; ++i) {
      if (pred()) return;
      CpuRelax();
    }
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t));

AsyncReader::AsyncReader() {
  pthread_t thread;
  const int failed = pthread_create(&thread, nullptr, &AsyncReader::ThreadMain, this);
  m_worker = static_cast<std::uintptr_t>(thread);
  Assert(failed == 0, "FileManager: cannot start the file reading thread (error %d)\n", failed);
}

AsyncReader::~AsyncReader() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the lock: otherwise the worker could test m_stop, miss the notify and then sleep
    // on, and the join would never return.
    m_stop = true;
  }
  m_workReady.notify_all();
  pthread_join(static_cast<pthread_t>(m_worker), nullptr);
}

void* AsyncReader::ThreadMain(void* self) {
  static_cast<AsyncReader*>(self)->WorkerLoop();
  return nullptr;
}

void AsyncReader::StartRead(FileHandle handle, void* buffer, std::uint32_t capacity, Completion completion,
                            void* context) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts reads that are queued, in hand or posted, so a finished read still holds its place
    // until its completion is taken.
    Assert(m_outstanding < kMaxOutstanding);
    m_requests.Push({handle, buffer, capacity, completion, context});
    m_requestCount.store(m_requests.count, std::memory_order_release);
    ++m_outstanding;
  }
  m_workReady.notify_one();
}

void AsyncReader::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (!m_stop && m_requests.count == 0) {
      // StartRead needs the mutex to add a request, so spinning with it held could never succeed.
      lock.unlock();
      SpinFor([this] { return m_requestCount.load(std::memory_order_acquire) > 0; });
      lock.lock();
    }
    m_workReady.wait(lock, [this] { return m_stop || m_requests.count > 0; });
    // Stopping wins over waiting requests: those still queued are neither read nor posted.
    if (m_stop) return;
    const Request request = m_requests.Pop();
    m_requestCount.store(m_requests.count, std::memory_order_release);
    // The disk is read unlocked, so the other thread can queue reads and run completions
    // meanwhile.
    lock.unlock();
    const Done done = Read(request.handle, request.buffer, request.capacity, request.completion, request.context);
    lock.lock();
    m_posted.Push(done);
    m_postedCount.store(m_posted.count, std::memory_order_release);
    m_doneReady.notify_all();
  }
}

// Runs with the lock released, so a completion may start the next read. Only
// what was posted on entry runs: a read started by a completion finishes at a later wait.
int AsyncReader::RunTaken(std::unique_lock<std::mutex>& lock) {
  int ran = 0;
  for (int taken = m_posted.count; taken > 0; --taken) {
    const Done done = m_posted.Pop();
    m_postedCount.store(m_posted.count, std::memory_order_release);
    // Lowered before the completion runs, so one that starts another read finds a free place even
    // when the limit had been reached.
    --m_outstanding;
    lock.unlock();
    done.Run();
    ++ran;
    lock.lock();
  }
  return ran;
}

int AsyncReader::WaitAlertable(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The second condition ends the wait at once when no read is left that could ever be posted.
  const auto ready = [this] { return m_posted.count > 0 || m_outstanding == 0; };
  if (!ready() && timeoutMs != 0) {
    lock.unlock();
    SpinFor([this] { return m_postedCount.load(std::memory_order_acquire) > 0; });
    lock.lock();
  }
  if (timeoutMs < 0)
    m_doneReady.wait(lock, ready);
  else
    m_doneReady.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  // After a timeout m_posted may be empty; nothing runs then and the answer is 0.
  return RunTaken(lock);
}

int AsyncReader::RunPosted() {
  std::unique_lock<std::mutex> lock(m_mutex);
  return RunTaken(lock);
}

int AsyncReader::Outstanding() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_outstanding;
}

void AsyncReader::WaitUntilPosted() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_doneReady.wait(lock, [this] { return m_posted.count > 0 || m_outstanding == 0; });
}

}  // namespace Platform
