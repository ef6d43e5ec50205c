// Cost of keeping the board on disk: encoding the board save of the game's board (28 points,
// every one full), one crash-safe write of it (in the system's temporary folder, which may be a
// real disk, and in /dev/shm when it exists), and one point's save through the save handler,
// changed (a write) and unchanged (no write).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "board/gear.h"
#include "board/main_save_load.h"
#include "board/placement_point.h"
#include "board/placement_point_save_handler.h"
#include "board/test_board.h"
#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

MainSaveLoad FullBoard() {
  MainSaveLoad save;
  save.PlacementReferences.emplace();
  for (int id = 0; id < 28; ++id) {
    nrbf::List<std::int32_t> parts;
    for (int i = 0; i < 6; ++i) parts.Add((id + i) % 12);
    save.PlacementReferences->Add(PlacementReferences(true, std::move(parts), id));
  }
  return save;
}

void BM_EncodeBoardSave(benchmark::State& state) {
  const MainSaveLoad save = FullBoard();
  std::size_t bytes = 0;
  for (auto _ : state) {
    engine::Bytes encoded = nrbf::Encode(save);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeBoardSave);

void WriteIn(benchmark::State& state, const fs::path& folder) {
  const MainSaveLoad save = FullBoard();
  const fs::path path = folder / "MainSaveLoad.dat";
  for (auto _ : state) {
    if (!SaveRecordFile(path, save)) state.SkipWithError("write failed");
  }
}

void BM_WriteBoardSaveTempFolder(benchmark::State& state) {
  engine::ScratchFolder folder;
  WriteIn(state, folder.Path());
}
BENCHMARK(BM_WriteBoardSaveTempFolder)->Unit(benchmark::kMillisecond);

void BM_WriteBoardSaveMemoryFolder(benchmark::State& state) {
  if (!fs::is_directory("/dev/shm")) return state.SkipWithError("no /dev/shm");
  const fs::path folder = fs::path("/dev/shm") / ("ravelock-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  WriteIn(state, folder);
  fs::remove_all(folder);
}
BENCHMARK(BM_WriteBoardSaveMemoryFolder)->Unit(benchmark::kMillisecond);

// One point's save on the game's board with every point full: arg 1 changes the point's gear
// first (so the file is written), arg 0 saves it unchanged (so it is not).
void BM_SavePlacementPoint(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Error);
  board_test::TestBoard t;
  t.board.saveHandler->tutorial = nullptr;  // keep the board it saves
  for (const auto& h : t.board.points) {
    if (h->GetPointType() != PlacementPointType::main) t.Stand(h->ID(), {1, 2, 3, 4, 5});
  }
  PlacementPoint& point = t.P(7);
  Gear* gear = point.GetCurrentGear();
  const bool change = state.range(0) != 0;
  int level = 0;
  for (auto _ : state) {
    if (change) {
      state.PauseTiming();
      gear->ownedGearParts.back()->level = level++ % 12;
      state.ResumeTiming();
    }
    t.board.saveHandler->SavePlacementPoint(point);
  }
  state.counters["writes"] = static_cast<double>(t.board.saveHandler->FileWrites());
}
BENCHMARK(BM_SavePlacementPoint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
