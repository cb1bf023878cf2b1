// Benchmark main that reports each result as a ratio against its group's baseline.
// A group is the name up to the first '/': "Multiply/Baseline" is the baseline of
// "Multiply/FxMul". Ratios compare CPU time per item (per iteration without items).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string group, name;
  double perUnit;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so logs and greps see plain lines.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      auto items = run.counters.find("items_per_second");
      double perUnit = run.GetAdjustedCPUTime();
      if (items != run.counters.end() && items->second.value > 0) perUnit = 1.0 / items->second.value;
      m_rows.push_back({name.substr(0, slash), name.substr(slash + 1), perUnit});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::map<std::string, double> baselines;
    for (const Row& r : m_rows)
      if (r.name.rfind("Baseline", 0) == 0) baselines[r.group] = r.perUnit;
    for (const Row& r : m_rows) {
      auto b = baselines.find(r.group);
      if (b == baselines.end() || r.name.rfind("Baseline", 0) == 0 || b->second <= 0) continue;
      std::printf("ratio %s/%s against %s/Baseline: %.3f\n", r.group.c_str(), r.name.c_str(), r.group.c_str(),
                  r.perUnit / b->second);
    }
  }

 private:
  std::vector<Row> m_rows;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
