// The fixed-point product against a plain float multiply, as a ratio in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runtime/base/fixed.h"

namespace {

// Both benchmarks multiply neighbouring values of one pseudo-random table from Inputs and sum the
// products, so the timed loops differ only in their arithmetic. The generator starts from a
// constant, which gives both the same 4096 values on each run.
std::vector<Fixed> Inputs() {
  std::vector<Fixed> v(4096);
  std::uint32_t x = 12345;
  for (Fixed& f : v) {
    x = x * 1103515245u + 12345u;
    f = static_cast<Fixed>(x) >> 8;
  }
  return v;
}

void BM_FloatMultiply(benchmark::State& state) {
  const std::vector<Fixed> in = Inputs();
  std::vector<float> f(in.begin(), in.end());
  for (auto _ : state) {
    float acc = 0;
    for (std::size_t i = 1; i < f.size(); ++i) acc += f[i] * f[i - 1];
    benchmark::DoNotOptimize(acc);
  }
  // Pairing each value with the one before it gives 4095 products from 4096 values, hence the
  // minus one.
  state.SetItemsProcessed(state.iterations() * (f.size() - 1));
}

void BM_FxMul(benchmark::State& state) {
  const std::vector<Fixed> in = Inputs();
  for (auto _ : state) {
    Fixed acc = 0;
    for (std::size_t i = 1; i < in.size(); ++i) acc += FxMul(in[i], in[i - 1]);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * (in.size() - 1));
}

BENCHMARK(BM_FloatMultiply)->Name("Multiply/Baseline");
BENCHMARK(BM_FxMul)->Name("Multiply/FxMul");

}  // namespace
