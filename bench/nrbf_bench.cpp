// Encode and decode of the board save with 60 points of 6 parts. bench/compare-formatter.sh runs
// these beside the platform's formatter on the same record. "allocs" is heap allocations per call.
#include <benchmark/benchmark.h>

#include "bench/allocation_count.h"
#include "board/main_save_load.h"
#include "nrbf/record_codec.h"
#include "tests/save_record_cases.h"

namespace {

void BM_MainSaveLoadEncode(benchmark::State& state) {
  const MainSaveLoad board = BoardOf60Points();
  std::size_t size = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = nrbf::Encode(board);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["bytes"] = static_cast<double>(size);
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainSaveLoadEncode);

void BM_MainSaveLoadDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = nrbf::Encode(BoardOf60Points());
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    nrbf::Result<MainSaveLoad> board = nrbf::Decode<MainSaveLoad>(bytes);
    if (!board) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(&board);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainSaveLoadDecode);

}  // namespace

BENCHMARK_MAIN();
