// Writes the jobs of a manifest into the data folder, skipping outputs whose
// stamp (recipe, input bytes and the builder's own hash) has not changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/databuild/manifest.h"

namespace Tools::DataBuild {

struct BuildOptions {
  std::filesystem::path outputFolder;
  std::filesystem::path stampFile;  // empty: no stamps, every job runs (bytes are still compared)
  std::uint64_t builderHash = 0;    // changes whenever the writers change
  unsigned threads = 1;
  bool removeStale = true;          // delete files it made before that no rule makes now
};

struct BuildReport {
  std::size_t skipped = 0;
  std::size_t unchanged = 0;  // run, but the bytes were the same
  std::size_t written = 0;
  std::size_t removed = 0;
  std::uintmax_t totalBytes = 0;
  std::vector<std::string> errors;
};

BuildReport BuildDataSet(const std::vector<Job>& jobs, const BuildOptions& options);

std::uint64_t Fnv1a64(const void* bytes, std::size_t size, std::uint64_t hash = 14695981039346656037ull);

}  // namespace Tools::DataBuild
