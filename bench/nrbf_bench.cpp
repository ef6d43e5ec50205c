// Encode and decode of the board save with 60 points of 6 parts. bench/compare-formatter.sh runs
// these beside the platform's formatter on the same record. "allocs" is heap allocations per call.
// One call of each is out of line so callgrind can count it alone:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredEncode*' bench/nrbf_bench --benchmark_filter=Encode
#include <benchmark/benchmark.h>

#include "bench/allocation_count.h"
#include "board/main_save_load.h"
#include "nrbf/record_codec.h"
#include "tests/save_record_cases.h"

namespace {

[[gnu::noinline]] std::size_t MeasuredEncode(const MainSaveLoad& board) {
  std::vector<std::uint8_t> bytes = nrbf::Encode(board);
  benchmark::DoNotOptimize(bytes.data());
  return bytes.size();
}

// The decoded record is dropped inside: freeing it is part of a load.
[[gnu::noinline]] bool MeasuredDecode(const std::vector<std::uint8_t>& bytes) {
  nrbf::Result<MainSaveLoad> board = nrbf::Decode<MainSaveLoad>(bytes);
  benchmark::DoNotOptimize(&board);
  return static_cast<bool>(board);
}

void BM_MainSaveLoadEncode(benchmark::State& state) {
  const MainSaveLoad board = BoardOf60Points();
  std::size_t size = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) size = MeasuredEncode(board);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["bytes"] = static_cast<double>(size);
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainSaveLoadEncode);

void BM_MainSaveLoadDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = nrbf::Encode(BoardOf60Points());
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state)
    if (!MeasuredDecode(bytes)) state.SkipWithError("decode failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainSaveLoadDecode);

}  // namespace

BENCHMARK_MAIN();
