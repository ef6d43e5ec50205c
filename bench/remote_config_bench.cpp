// The remote tables: the cache's encode and decode with 42 texts as served (the content's) and
// 42 of the largest answer taken (256 KiB each); checking all 42 answers as they arrive; and a
// frame of the client with 42 requests in flight against an idle one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/resources.h"
#include "engine/platform/test_http_server.h"
#include "engine/scene.h"
#include "game/game_content.h"
#include "game/remote_table_check.h"
#include "nrbf/record_codec.h"
#include "remote/remote_config.h"

namespace {

namespace fs = std::filesystem;
using Pellion::RemoteConfig;
using Pellion::RemoteConfigContainer;

std::string Served(const std::string& path) {
  // Only the file name is used: the part after the last slash. A path without a slash is taken
  // whole, because npos + 1 wraps to 0.
  std::ifstream in(fs::path(RAVELOCK_CONTENT_DIR) / "remote" / path.substr(path.rfind('/') + 1));
  std::ostringstream text;
  text << in.rdbuf();
  // A file that did not open leaves the stream failed, and the short JSON stands in for it, so
  // each table still gets a text.
  return in ? text.str() : std::string("{\"interval\":30}");
}

RemoteConfigContainer Realistic() {
  RemoteConfigContainer c;
  for (const auto& [key, path] : RemoteConfig::dataPaths) c.SetRemoteData(key, Served(path));
  return c;
}

// Every text its own (the codec writes equal texts once).
RemoteConfigContainer Maximal() {
  RemoteConfigContainer c;
  for (const auto& [key, path] : RemoteConfig::dataPaths) {
    std::string text = "{\"key\": \"" + key + "\", \"pad\": \"";
    // Two bytes are held back for the closing quote and brace added below, so each text is exactly
    // kMaxBodyBytes long: at 256 KiB, 262,142 bytes here and 262,144 once closed. The key at the
    // front keeps the texts different after the padding.
    text.resize(Pellion::RemoteConfigSettings::kMaxBodyBytes - 2, 'x');
    c.SetRemoteData(key, text + "\"}");
  }
  return c;
}

void Encode(benchmark::State& state, const RemoteConfigContainer& c) {
  std::size_t size = 0;
  for (auto _ : state) {
    // The buffer is made and freed within the iteration, so both count towards the encode time.
    std::vector<std::uint8_t> bytes = nrbf::Encode(c);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["bytes"] = static_cast<double>(size);
}

void Decode(benchmark::State& state, const RemoteConfigContainer& c) {
  // Encoded once before the loop, so only decoding is timed, along with dropping each decoded
  // container.
  const std::vector<std::uint8_t> bytes = nrbf::Encode(c);
  for (auto _ : state) {
    nrbf::Result<RemoteConfigContainer> back = nrbf::Decode<RemoteConfigContainer>(bytes);
    if (!back) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(&back);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The container is built as the argument, before the timed loop starts, and lives until the call
// returns.
void BM_RemoteCacheEncodeRealistic(benchmark::State& state) { Encode(state, Realistic()); }
void BM_RemoteCacheDecodeRealistic(benchmark::State& state) { Decode(state, Realistic()); }
void BM_RemoteCacheEncodeMaximal(benchmark::State& state) { Encode(state, Maximal()); }
void BM_RemoteCacheDecodeMaximal(benchmark::State& state) { Decode(state, Maximal()); }
BENCHMARK(BM_RemoteCacheEncodeRealistic);
BENCHMARK(BM_RemoteCacheDecodeRealistic);
BENCHMARK(BM_RemoteCacheEncodeMaximal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoteCacheDecodeMaximal)->Unit(benchmark::kMillisecond);

void BM_CheckAll42Answers(benchmark::State& state) {
  auto resources = engine::Resources::Find(RAVELOCK_CONTENT_DIR);
  auto content = GameContent::Load(*resources);
  if (!content) return state.SkipWithError(content.ErrorMessage().c_str());
  const RemoteConfigContainer c = Realistic();
  for (auto _ : state) {
    // One iteration checks the whole set, so the reported time is for all the answers together,
    // not for one.
    for (const auto& o : c.remoteObjects) {
      engine::Status ok = CheckRemoteTable(**content, o.key(), o.data());
      if (!ok) state.SkipWithError(ok.ErrorMessage().c_str());
    }
  }
}
BENCHMARK(BM_CheckAll42Answers);

// One frame of a scene holding only the client: idle, or with 42 requests open on a server that
// answers after a minute.
void Frame(benchmark::State& state, bool inFlight) {
  // Declared before the scene, so it is destroyed after it and the client never outlives its
  // server. It runs in the idle case too, which leaves the address as the only difference between
  // the two runs.
  engine::TestHttpServer server;
  for (const auto& [key, path] : RemoteConfig::dataPaths)
    server.Route("/RemoteConfigs/" + path, engine::TestRoute::Answer("{}").Delay(60'000));
  engine::Scene scene;
  Pellion::RemoteConfigSettings s;
  s.address = inFlight ? server.Url("/RemoteConfigs/") : "";
  s.dataFolder = fs::temp_directory_path();
  RemoteConfig* config = RemoteConfig::Create(scene, s);
  // The client's first two frames run here, outside the timing.
  scene.Step(2);
  for (auto _ : state) scene.Step(1);
  // Read after the timed frames and before the client is destroyed, so it shows how many requests
  // were still open at the end of the run.
  state.counters["in flight"] = static_cast<double>(config->RequestsInFlight());
  config->GetScene().DestroyImmediate(config->Object());
}
void BM_ClientFrameIdle(benchmark::State& state) { Frame(state, false); }
void BM_ClientFrame42InFlight(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_ClientFrameIdle);
BENCHMARK(BM_ClientFrame42InFlight);

}  // namespace

BENCHMARK_MAIN();
