/*
 * Rebuilds the outputs of a job list and leaves alone those whose stamp still matches. A stamp is
 * a chained hash over the builder's hash and the job's output name, recipe and input bytes. Worker
 * threads draw job indices from one atomic counter and share the report behind a mutex. Once they
 * are joined, the calling thread deletes stale outputs and then rewrites the stamp file.
 */
#include "tools/databuild/data_builder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/writers/file_output.h"

namespace Tools::DataBuild {

namespace {

constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// Reads "hex-stamp name" pairs up to the first one that does not parse; a missing file gives an
// empty map. Names are checked because BuildDataSet later joins them to the output folder to
// delete files.
std::map<std::string, std::uint64_t> ReadStamps(const std::filesystem::path& path) {
  std::map<std::string, std::uint64_t> stamps;
  std::ifstream in(path);
  std::string name;
  std::uint64_t stamp = 0;
  while (in >> std::hex >> stamp >> name) {
    if (IsValidOutputName(name, "")) stamps[name] = stamp;
  }
  return stamps;
}

// The result counts only when ok comes back true; one unreadable input gives 0 and ok = false.
std::uint64_t JobStamp(const Job& job, std::uint64_t builderHash, bool& ok) {
  std::uint64_t hash = Fnv1a64(&builderHash, sizeof builderHash);
  hash = Fnv1a64(job.output.data(), job.output.size(), hash);
  hash = Fnv1a64(job.recipe.data(), job.recipe.size(), hash);
  for (const auto& input : job.inputs) {
    const auto bytes = ReadWholeFile(input, kMaxInputBytes);
    if (!bytes) {
      ok = false;
      return 0;
    }
    hash = Fnv1a64(bytes->data(), bytes->size(), hash);
  }
  ok = true;
  return hash;
}

}  // namespace

// Passing an earlier result as hash continues it, as if the pieces were one buffer; size 0 returns
// hash unchanged.
std::uint64_t Fnv1a64(const void* bytes, std::size_t size, std::uint64_t hash) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

BuildReport BuildDataSet(const std::vector<Job>& jobs, const BuildOptions& options) {
  BuildReport report;
  std::error_code error;
  std::filesystem::create_directories(options.outputFolder, error);
  const auto oldStamps = options.stampFile.empty() ? std::map<std::string, std::uint64_t>{} : ReadStamps(options.stampFile);

  std::vector<std::uint64_t> stamps(jobs.size(), 0);
  std::vector<char> done(jobs.size(), 0);
  std::mutex lock;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (;;) {
      // Each index goes to exactly one thread, so stamps[i] needs no lock.
      const std::size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return;
      const Job& job = jobs[i];
      const std::filesystem::path path = options.outputFolder / job.output;
      bool readable = false;
      stamps[i] = JobStamp(job, options.builderHash, readable);
      if (!readable) {
        std::lock_guard guard(lock);
        report.errors.push_back(job.where + ": cannot read an input of '" + job.output + "'");
        continue;
      }
      std::error_code sizeError;
      // A deleted output makes file_size fail, so its job runs even when the stamp matches.
      const std::uintmax_t oldSize = std::filesystem::file_size(path, sizeError);
      const auto old = oldStamps.find(job.output);
      if (!options.stampFile.empty() && !sizeError && old != oldStamps.end() && old->second == stamps[i]) {
        std::lock_guard guard(lock);
        ++report.skipped;
        report.totalBytes += oldSize;
        done[i] = 1;
        continue;
      }
      // Runs outside the lock, so the build functions of different jobs must be able to run at the
      // same time.
      const std::vector<std::uint8_t> bytes = job.build();
      const WriteResult result = WriteFileIfChanged(path, bytes);
      std::lock_guard guard(lock);
      if (result == WriteResult::Failed) {
        report.errors.push_back(job.where + ": cannot write '" + path.string() + "'");
        continue;
      }
      ++(result == WriteResult::Written ? report.written : report.unchanged);
      report.totalBytes += bytes.size();
      done[i] = 1;
    }
  };
  std::vector<std::thread> workers;
  // The calling thread counts as one: 8 threads for 3 jobs gives 3, of which 2 are started below.
  // No jobs still gives 1.
  const unsigned threads = std::max(1u, std::min<unsigned>(options.threads, static_cast<unsigned>(jobs.size())));
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (auto& worker : workers) worker.join();

  if (options.removeStale) {
    // Only files this builder made before (they are in the old stamps), never
    // anything else that happens to lie in the folder.
    std::set<std::string> made;
    for (const Job& job : jobs) made.insert(job.output);
    for (const auto& [name, stamp] : oldStamps) {
      if (!made.count(name) && std::filesystem::remove(options.outputFolder / name, error)) ++report.removed;
    }
  }

  if (!options.stampFile.empty()) {
    // Only outputs that are on disk now are stamped, so a failed job runs again next time.
    std::ostringstream text;
    // Written in job order, not finishing order, so an unchanged build gives the same bytes.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (done[i]) text << std::hex << stamps[i] << ' ' << jobs[i].output << '\n';
    }
    const std::string content = text.str();
    if (WriteFileIfChanged(options.stampFile, std::vector<std::uint8_t>(content.begin(), content.end())) ==
        WriteResult::Failed) {
      report.errors.push_back("cannot write '" + options.stampFile.string() + "'");
    }
  }
  return report;
}

}  // namespace Tools::DataBuild
