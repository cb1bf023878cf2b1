// velora_databuild: writes the sample data set that the game runs on.
//   velora_databuild --manifest FILE --out FOLDER [--stamp FILE] [--font-dir FOLDER] [--jobs N]

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tools/databuild/data_builder.h"
#include "tools/databuild/manifest.h"
#include "tools/databuild/rule_kinds.h"
#include "tools/writers/file_output.h"

namespace {

// Caps the default thread count; --jobs may ask for up to 64.
constexpr unsigned kMaxThreads = 8;

void Usage() {
  std::fprintf(stderr,
               "usage: velora_databuild --manifest FILE --out FOLDER [--stamp FILE] [--font-dir FOLDER] [--jobs N]\n"
               "manifest rules, one a line ('#' starts a comment):\n");
  for (const auto& usage : Tools::DataBuild::RuleUsages()) std::fprintf(stderr, "  %s\n", usage.c_str());
}

// Any change to the writers changes the program, and so every stamp.
std::uint64_t OwnHash() {
  // Answers 0 when the link or the program cannot be read, as on a system without /proc; the build
  // then goes on with that constant in place of a hash.
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return 0;
  const auto bytes = Tools::ReadWholeFile(self);
  return bytes ? Tools::DataBuild::Fnv1a64(bytes->data(), bytes->size()) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path manifestPath;
  Tools::DataBuild::Settings settings;
  Tools::DataBuild::BuildOptions options;
  // hardware_concurrency may answer 0 when the count is unknown, so it is raised to 1 first: 0
  // gives 1 thread, 4 gives 4, 16 gives 8.
  options.threads = std::min(kMaxThreads, std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given as the last word has no value, matches none of the branches and ends in the
    // usage text with exit code 2.
    const bool hasValue = i + 1 < argc;
    if (arg == "--manifest" && hasValue) {
      manifestPath = argv[++i];
    } else if (arg == "--out" && hasValue) {
      options.outputFolder = argv[++i];
    } else if (arg == "--stamp" && hasValue) {
      options.stampFile = argv[++i];
    } else if (arg == "--font-dir" && hasValue) {
      settings.fontFolder = argv[++i];
    } else if (arg == "--jobs" && hasValue) {
      // atoi gives 0 for text that is no number, which the clamp turns into 1; 200 becomes 64.
      options.threads = static_cast<unsigned>(std::clamp(std::atoi(argv[++i]), 1, 64));
    } else {
      Usage();
      return 2;
    }
  }
  if (manifestPath.empty() || options.outputFolder.empty()) {
    Usage();
    return 2;
  }

  // The settings are handed over by value, so --font-dir must have been read by now.
  Tools::DataBuild::Manifest manifest(settings);
  manifest.Load(manifestPath);
  // Load collects errors instead of stopping at the first, so one run lists them together, and
  // returning here leaves the output folder as it was.
  if (!manifest.Errors().empty()) {
    for (const auto& error : manifest.Errors()) std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(stderr, "velora_databuild: %zu errors in the manifest, nothing written\n", manifest.Errors().size());
    return 1;
  }
  options.builderHash = OwnHash();
  const auto report = Tools::DataBuild::BuildDataSet(manifest.Jobs(), options);
  for (const auto& error : report.errors) std::fprintf(stderr, "%s\n", error.c_str());
  std::printf("velora_databuild: %zu files (%zu written, %zu unchanged, %zu up to date, %zu stale removed), %.1f MB\n",
              manifest.Jobs().size(), report.written, report.unchanged, report.skipped, report.removed,
              static_cast<double>(report.totalBytes) / (1024.0 * 1024.0));
  // Exit codes: 0 for a full build, 1 for errors in the manifest or the build, 2 for a bad command
  // line.
  return report.errors.empty() ? 0 : 1;
}
