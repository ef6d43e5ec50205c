// Frame cost of the engine as the scene grows: every object has a per-frame component that moves
// its transform, and 1,000 tweens run beside them. Reports nanoseconds per object per frame and the
// heap allocations of a steady-state frame (counted by bench/allocation_count.h), which should
// be 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/allocation_count.h"
#include "engine/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/root.h"
#include "engine/ui/screen_size.h"

namespace {

using engine::SceneObject;

// A trivial per-frame component: drifts its object a little every frame.
class Drifter : public engine::Component {
 public:
  void OnFrame() override {
    SceneObject& o = Object();
    glm::vec3 p = o.LocalPosition();
    p.x += 0.001f;
    if (p.x > 10) p.x = 0;
    o.SetLocalPosition(p);
  }
};

// Holds a value the float tweens write, as a label or an opacity group would.
class Gauge : public engine::Component {
 public:
  float value = 0;
};

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A mix of endless tweens like the game's: moves, pulses, turns, punches, shakes and float counters.
void StartTweens(engine::Scene& scene, const std::vector<SceneObject*>& objects, int count) {
  engine::TweenRunner& tweens = scene.Tweens();
  for (int i = 0; i < count; ++i) {
    SceneObject& o = *objects[static_cast<std::size_t>(i) % objects.size()];
    const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
    switch (i % 6) {
      case 0:
        tweens.TweenPositionAxis(o, 1, 2, d).Loop(-1, engine::LoopMode::Yoyo);
        break;
      case 1:
        tweens.TweenScale(o, 1.25f, d).Ease(engine::Easing::OutBack).Loop(-1, engine::LoopMode::Yoyo);
        break;
      case 2:
        tweens.TweenLocalEuler(o, {0, 360, 0}, d).Ease(engine::Easing::Linear).Loop(-1);
        break;
      case 3:
        tweens.Punch(o, engine::TweenProperty::LocalEuler, {5, 1, 5}, d).Loop(-1);
        break;
      case 4:
        tweens.Shake(o, engine::TweenProperty::LocalScale, {0.1f, 0.1f, 0.1f}, d, 7).Loop(-1);
        break;
      case 5: {
        Gauge* g = o.GetComponent<Gauge>();
        if (!g) g = &o.AddComponent<Gauge>();
        tweens
            .TweenFloat(
                g->RawHandle(), [g] { return g->value; }, [g](float v) { g->value = v; }, 100, d)
            .Ease(engine::Easing::InOutCubic)
            .Loop(-1, engine::LoopMode::Yoyo);
        break;
      }
    }
  }
}

void BM_EngineFrame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  engine::Scene scene(1);
  std::vector<SceneObject*> all;
  all.reserve(static_cast<std::size_t>(objects));
  for (int i = 0; i < objects; ++i) {
    SceneObject& o = scene.CreateObject("drifter");
    o.AddComponent<Drifter>();
    all.push_back(&o);
  }
  StartTweens(scene, all, kTweens);
  scene.Step(120, kFrame);  // first frames, start queues and tween starts are done

  std::uint64_t allocations = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    scene.Frame(kFrame);
    spent += std::chrono::steady_clock::now() - t0;
    allocations += bench::Allocations() - before;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns_per_object"] = static_cast<double>(spent.count()) / frames / objects;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["tweens"] = static_cast<double>(scene.Tweens().Count());
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The tween runner alone, to see what one live tween costs per frame.
void BM_TweenAdvance(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Scene scene(1);
  std::vector<SceneObject*> all;
  for (int i = 0; i < count; ++i) all.push_back(&scene.CreateObject("tweened"));
  StartTweens(scene, all, count);
  engine::TweenRunner& tweens = scene.Tweens();
  tweens.Advance(kFrame, kFrame);

  std::uint64_t allocations = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    tweens.Advance(kFrame, kFrame);
    spent += std::chrono::steady_clock::now() - t0;
    allocations += bench::Allocations() - before;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns_per_tween"] = static_cast<double>(spent.count()) / frames / count;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_TweenAdvance)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Tweens ending and starting every frame, as presses and pops do: once the pool has grown, a new
// tween takes a freed slot, and callbacks small enough for std::function's own storage (a pointer or
// two) allocate nothing either.
void BM_TweenChurn(benchmark::State& state) {
  constexpr int kPerFrame = 50;
  engine::Scene scene(1);
  std::vector<SceneObject*> all;
  for (int i = 0; i < kTweens; ++i) all.push_back(&scene.CreateObject("pressed"));
  StartTweens(scene, all, kTweens);
  engine::TweenRunner& tweens = scene.Tweens();
  int completions = 0;
  std::size_t next = 0;
  auto churn = [&] {
    for (int i = 0; i < kPerFrame; ++i) {
      SceneObject& o = *all[next++ % all.size()];
      tweens.KillTarget(o.RawHandle(), true);
      tweens.TweenScale(o, 0.9f, 0.1f).Then([&completions] { ++completions; });
    }
    scene.Frame(kFrame);
  };
  for (int i = 0; i < 60; ++i) churn();

  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    churn();
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["tweens"] = static_cast<double>(tweens.Count());
  benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// A board-like scene at rest: trigger spheres on a grid of nested objects, one turning in ten,
// a world label root over each and a screen root with panels; every frame the pointer is hit
// tested as the window does, and with range(1) the pointer presses and releases over a panel as
// the bot's taps do. What a frame costs when little moves: only the turning spheres' transforms
// and bounds should be worked out again, and the interface laid out once.
void BM_EngineFrameAtRest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool taps = state.range(1) != 0;
  engine::Scene scene(1);
  engine::SceneObject& eye = scene.CreateObject("camera");
  eye.SetLocalPosition({0, 30, -30});
  eye.SetLocalEulerDegrees({45, 0, 0});
  eye.AddComponent<engine::Camera>();
  std::vector<SceneObject*> turning;
  for (int i = 0; i < count; ++i) {
    SceneObject& point = scene.CreateObject("point");
    point.SetLocalPosition({2.0f * static_cast<float>(i % 20), 0, 2.0f * static_cast<float>(i / 20)});
    SceneObject& gear = scene.CreateObject("gear", &point);
    for (int t = 0; t < 4; ++t) {
      SceneObject& tooth = scene.CreateObject("tooth", &gear);
      tooth.SetLocalPosition({t % 2 ? 0.9f : -0.9f, 0, t < 2 ? 0.4f : -0.4f});
      tooth.AddComponent<engine::SphereCollider>(0.3f).isTrigger = true;
    }
    SceneObject& label = scene.CreateObject("label", &point);
    auto& root = label.AddComponent<engine::ui::Root>(glm::vec2(200, 100));
    root.space = engine::ui::RootSpace::World;
    engine::ui::CreateNode(scene, "text", &label);
    if (i % 10 == 0) turning.push_back(&gear);
  }
  SceneObject& hud = scene.CreateObject("hud");
  hud.AddComponent<engine::ui::Root>(glm::vec2(540, 960));
  for (int i = 0; i < 8; ++i) engine::ui::CreateNode(scene, "panel", &hud).AddComponent<engine::ui::Panel>();
  engine::ui::SetScreenSize(scene, {540, 960});
  const glm::vec2 pointer{270, 480};
  int frame = 0;
  auto step = [&] {
    for (SceneObject* g : turning) {
      g->SetLocalRotation(glm::normalize(g->LocalRotation() * glm::angleAxis(0.05f, glm::vec3(0, 1, 0))));
    }
    if (taps && frame % 2 == 0) scene.GetInput().QueuePointerDown(pointer);
    if (taps && frame % 2 == 1) scene.GetInput().QueuePointerUp(pointer);
    ++frame;
    engine::ui::UpdatePointerOverInterface(scene, pointer);
    scene.Frame(kFrame);
    engine::ui::SetScreenSize(scene, {540, 960});
  };
  for (int i = 0; i < 120; ++i) step();

  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    step();
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["colliders"] = static_cast<double>(scene.Physics().ColliderCount());
}
BENCHMARK(BM_EngineFrameAtRest)->Args({250, 0})->Args({250, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
