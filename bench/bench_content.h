#pragma once
// The game's authored content for a benchmark, or nothing with the benchmark skipped and the
// reason given.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/resources.h"
#include "game/game_content.h"

namespace bench {

inline std::unique_ptr<GameContent> LoadContent(benchmark::State& state, const engine::Resources& resources) {
  auto content = GameContent::Load(resources);
  if (content) return std::move(*content);
  state.SkipWithError(content.ErrorMessage().c_str());
  return nullptr;
}

}  // namespace bench
