// Benchmark main that reports each result as a ratio against its group's baseline.
// A group is the name up to the first '/': "Multiply/Baseline" is the baseline of
// "Multiply/FxMul". Ratios compare time per item (per iteration without items):
// CPU time, or the measured time of benchmarks that report their own or real time.
// With repetitions a case counts by its mean, whether or not the single runs are
// reported too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so logs and greps see plain lines.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // The name without the iteration and time suffixes, the same for every repetition.
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      Result& result = Find(name);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "mean") {
          result.mean = PerUnit(run);
          result.hasMean = true;
        }
      } else {
        result.sum += PerUnit(run);
        ++result.count;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::map<std::string, double> baselines;
    for (const Result& r : m_results)
      if (r.caseName.rfind("Baseline", 0) == 0 && r.Value() > 0) baselines[r.group] = r.Value();
    for (const Result& r : m_results) {
      auto b = baselines.find(r.group);
      if (b == baselines.end() || r.caseName.rfind("Baseline", 0) == 0 || r.Value() <= 0) continue;
      std::printf("ratio %s/%s against %s/Baseline: %.3f\n", r.group.c_str(), r.caseName.c_str(), r.group.c_str(),
                  r.Value() / b->second);
    }
  }

 private:
  struct Result {
    std::string name, group, caseName;
    double sum = 0;
    int count = 0;
    double mean = 0;
    bool hasMean = false;
    double Value() const { return hasMean ? mean : (count > 0 ? sum / count : 0); }
  };

  static double PerUnit(const Run& run) {
    auto items = run.counters.find("items_per_second");
    if (items != run.counters.end() && items->second.value > 0) return 1.0 / items->second.value;
    // Manual or real time: the benchmark's own measure, not this process's CPU.
    return run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
  }

  Result& Find(const std::string& name) {
    for (Result& r : m_results)
      if (r.name == name) return r;
    Result r;
    r.name = name;
    const std::size_t slash = name.find('/');
    r.group = slash == std::string::npos ? name : name.substr(0, slash);
    r.caseName = slash == std::string::npos ? std::string() : name.substr(slash + 1);
    m_results.push_back(r);
    return m_results.back();
  }

  std::vector<Result> m_results;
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
