// velora_inspect FILE...: checks each engine data file and prints what it holds;
// exits 1 when any file is bad, with the reader's message on stderr.
#include <cstdio>

#include "tools/inspect/inspect.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velora_inspect FILE...\nformats:");
    for (const auto& format : Tools::Inspect::Formats()) std::fprintf(stderr, " %s (%s)", format.extension, format.description);
    std::fprintf(stderr, "\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const Tools::Inspect::Result result = Tools::Inspect::InspectFile(argv[i]);
    if (result.ok) {
      std::fputs(result.report.c_str(), stdout);
    } else {
      std::fprintf(stderr, "velora_inspect: %s\n", result.error.c_str());
      status = 1;
    }
  }
  return status;
}
