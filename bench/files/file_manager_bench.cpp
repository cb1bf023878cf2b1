// Loading through the file manager's queue against plain open/read/close of the
// same files in the same run. Wall time: the queue's reads happen on another thread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/files/file_manager.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kSmallCount = 1000;
constexpr std::size_t kSmallSize = 2 * 1024;
// The large set is 10 × 8 MiB = 80 MiB and the small one 1,000 × 2 KiB, just under 2 MiB, so one
// stresses the cost per byte and the other the cost per file.
constexpr int kLargeCount = 10;
constexpr std::size_t kLargeSize = 8 * 1024 * 1024;

struct Data {
  std::filesystem::path folder;
  std::vector<std::string> small, large;

  Data() {
    folder = TestSupport::MakeTempFolder("velora-bench");
    const std::string smallBytes(kSmallSize, 's');
    for (int i = 0; i < kSmallCount; ++i) small.push_back(Write("small/s" + std::to_string(i) + ".bin", smallBytes));
    const std::string largeBytes(kLargeSize, 'l');
    for (int i = 0; i < kLargeCount; ++i) large.push_back(Write("large/l" + std::to_string(i) + ".bin", largeBytes));
    // The files must be on disk and the folder set before Init; from here on, names are given
    // relative to that folder.
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
  }
  ~Data() {
    // The manager is stopped before its folder is deleted, so its reading thread has no files
    // removed under it.
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(folder);
  }
  // Returns the relative name, not the full path: QueuedRead passes it to the manager as it is,
  // while PlainRead joins it to the folder itself.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return name;
  }
};

Data& Files() {
  // Built on the first call, which the benchmarks make while evaluating their arguments, so
  // writing the files stays outside the timed loops.
  static Data s_data;
  return s_data;
}

void PlainRead(benchmark::State& state, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back((Files().folder / name).string());
  // Buffers live until every file is read, as the queue's records do.
  std::vector<char*> buffers;
  // clear() keeps the capacity, so no iteration pays for growing this vector.
  buffers.reserve(paths.size());
  for (auto _ : state) {
    for (const std::string& path : paths) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      struct stat info;
      ::fstat(fd, &info);
      char* buffer = new char[static_cast<std::size_t>(info.st_size)];
      std::size_t done = 0;
      while (done < static_cast<std::size_t>(info.st_size)) {
        // read may return fewer bytes than asked for, so each call continues at done with the
        // rest; 0 or an error ends the loop.
        const ssize_t n = ::read(fd, buffer + done, static_cast<std::size_t>(info.st_size) - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
      benchmark::DoNotOptimize(buffer[done - 1]);
      buffers.push_back(buffer);
    }
    // Freeing is timed on purpose, since QueuedRead also drops its references inside its loop.
    for (char* buffer : buffers) delete[] buffer;
    buffers.clear();
  }
  // An item is one file, so the reported rate is files per second and both ways of loading compare
  // directly.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

void QueuedRead(benchmark::State& state, const std::vector<std::string>& names) {
  std::vector<FileRef> refs;
  refs.reserve(names.size());
  for (auto _ : state) {
    // The whole batch is requested before the first Pump, and refs keeps each file referenced
    // until the batch is done.
    for (const std::string& name : names) refs.push_back(FileManager::MakeRefAsync(name.c_str()));
    while (FileManager::HasQueuedLoads()) FileManager::Pump();
    benchmark::DoNotOptimize(refs.back().GetData());
    refs.clear();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

void BM_SmallPlain(benchmark::State& state) { PlainRead(state, Files().small); }
void BM_SmallQueued(benchmark::State& state) { QueuedRead(state, Files().small); }
void BM_LargePlain(benchmark::State& state) { PlainRead(state, Files().large); }
void BM_LargeQueued(benchmark::State& state) { QueuedRead(state, Files().large); }

BENCHMARK(BM_SmallPlain)->Name("SmallFiles/Baseline")->UseRealTime();
BENCHMARK(BM_SmallQueued)->Name("SmallFiles/Queue")->UseRealTime();
BENCHMARK(BM_LargePlain)->Name("LargeFiles/Baseline")->UseRealTime();
BENCHMARK(BM_LargeQueued)->Name("LargeFiles/Queue")->UseRealTime();

}  // namespace
