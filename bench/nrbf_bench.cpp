// Encode and decode of the board save with 60 points of 6 parts. bench/compare-formatter.sh runs
// these beside the platform's formatter on the same record.
#include <benchmark/benchmark.h>

#include "board/main_save_load.h"
#include "nrbf/record_codec.h"

namespace {

// The same board as BoardOf60Points() in tests/nrbf_interop/Interop.cs.
MainSaveLoad Board() {
  MainSaveLoad m;
  m.PlacementReferences.emplace();
  for (int i = 0; i < 60; ++i) {
    nrbf::List<std::int32_t> parts;
    for (int k = 0; k < 6; ++k) parts.Add((i + k) % 10);
    m.PlacementReferences->Add(PlacementReferences(true, std::move(parts), i));
  }
  m.firstMergeByLevel = 4;
  return m;
}

void BM_MainSaveLoadEncode(benchmark::State& state) {
  const MainSaveLoad board = Board();
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = nrbf::Encode(board);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_MainSaveLoadEncode);

void BM_MainSaveLoadDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = nrbf::Encode(Board());
  for (auto _ : state) {
    nrbf::Result<MainSaveLoad> board = nrbf::Decode<MainSaveLoad>(bytes);
    if (!board) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(&board);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MainSaveLoadDecode);

}  // namespace

BENCHMARK_MAIN();
