// Cost of one windowed frame with N gears on screen (each gear: six part pieces and a hub, as
// the game builds them) plus a small interface: scene frame, drawing, swap, and glFinish so the
// GPU work (llvmpipe threads under Xvfb) lands inside the frame it belongs to. Runs on a
// private Xvfb display. "CPU" is the main thread's time unless the name says process.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "bench/allocation_count.h"
#include "engine/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/render/window_loop.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"

namespace {

class Spin : public engine::Component {
 public:
  explicit Spin(float speed) : speed_(speed) {}
  void OnFrame() override {
    angle_ += speed_ * Time().deltaTime;
    Object().SetLocalRotation(glm::angleAxis(angle_, glm::vec3(0, 1, 0)));
  }

 private:
  float speed_;
  float angle_ = 0;
};

void BuildBoard(engine::Scene& scene, int gears) {
  engine::SceneObject& eye = scene.CreateObject("camera");
  // High above a board of 10 columns and 20 rows, so all 200 gears are on the portrait screen.
  eye.SetPosition({0, 40, -10});
  eye.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -40, 10)), glm::vec3(0, 1, 0)));
  eye.AddComponent<engine::Camera>();
  engine::SceneObject& sun = scene.CreateObject("light");
  sun.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1, 0.5f)), glm::vec3(0, 0, 1)));
  sun.AddComponent<engine::Light>();
  const int columns = 10;
  for (int i = 0; i < gears; ++i) {
    engine::SceneObject& gear = scene.CreateObject("gear");
    gear.SetPosition(
        {(static_cast<float>(i % columns) - 4.5f) * 2.1f, 0, (static_cast<float>(i / columns) - 9.5f) * 2.1f});
    gear.AddComponent<Spin>(i % 2 ? 1.0f : -1.0f);
    const engine::Color c{0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.9f - 0.04f * static_cast<float>(i % 20),
                          1};
    for (int k = 0; k < 6; ++k) {
      engine::GearPieceMesh piece;
      piece.index = k;
      scene.CreateObject("part", &gear).AddComponent<engine::MeshRenderer>(piece, engine::Material{"part", c});
    }
    scene.CreateObject("hub", &gear)
        .AddComponent<engine::MeshRenderer>(engine::DiscMesh{0.42f, 0.36f},
                                            engine::Material{"hub", {0.8f, 0.8f, 0.85f, 1}});
  }
  namespace ui = engine::ui;
  engine::SceneObject& root = scene.CreateObject("interface");
  root.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& panel = ui::CreateNode(
        scene, "panel", &root, ui::NodeDef::Pinned({0.5f, 0.1f + 0.25f * static_cast<float>(i)}, {800, 120}));
    panel.AddComponent<ui::Panel>(engine::Color{0.1f, 0.11f, 0.15f, 0.8f}, 20);
    ui::CreateNode(scene, "label", &panel, ui::NodeDef::Fill(10))
        .AddComponent<ui::Label>("<color=#ffd54a>$</color> 12.5 K  +340/sec", 56);
  }
}

struct Window {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
};

Window* OpenWindow() {
  // The display first: statics end in reverse order, so the window closes before Xvfb stops.
  if (engine::Status s = engine::UseVirtualDisplay(); !s) {
    std::fprintf(stderr, "render_bench: %s\n", s.ErrorMessage().c_str());
    return nullptr;
  }
  static Window w;
  if (w.renderer) return &w;
  engine::WindowDef def;
  def.vsync = false;
  auto window = engine::Window::Open(def);
  if (!window) {
    std::fprintf(stderr, "render_bench: %s\n", window.ErrorMessage().c_str());
    return nullptr;
  }
  w.window = std::move(*window);
  auto renderer = engine::Renderer::Create(*w.window, {RAVELOCK_CONTENT_DIR});
  if (!renderer) {
    std::fprintf(stderr, "render_bench: %s\n", renderer.ErrorMessage().c_str());
    return nullptr;
  }
  w.renderer = std::move(*renderer);
  return &w;
}

/// The window with a board of state.range(0) gears built in `scene`, or nullptr (the run skipped).
Window* OpenWithBoard(benchmark::State& state, engine::Scene& scene) {
  Window* w = OpenWindow();
  if (!w) {
    state.SkipWithError("no window (see the message above)");
    return nullptr;
  }
  BuildBoard(scene, static_cast<int>(state.range(0)));
  return w;
}

void BM_WindowFrame(benchmark::State& state) {
  engine::Scene scene;
  Window* w = OpenWithBoard(state, scene);
  if (!w) return;
  engine::WindowLoop loop(*w->window, *w->renderer, scene);
  for (int i = 0; i < 5; ++i) {  // meshes uploaded, fonts built
    loop.Frame();
    loop.Swap();
  }
  for (auto _ : state) {
    loop.Frame();
    loop.Swap();
    glFinish();
  }
  state.counters["draws"] = w->renderer->Stats().meshDraws;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The scene renderer alone on a still scene: what drawing the 3D part of one frame costs on the
// main thread, and what it allocates once the scratch lists have grown (the budget is none).
void BM_SceneDraw(benchmark::State& state) {
  engine::Scene scene;
  Window* w = OpenWithBoard(state, scene);
  if (!w) return;
  scene.Step(1);
  engine::SceneRenderer& world = w->renderer->World();
  const glm::ivec2 size = w->window->DrawableSize();
  for (int i = 0; i < 5; ++i) world.Draw(scene, size);  // meshes uploaded, lists grown
  glFinish();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    world.Draw(scene, size);
    allocations += bench::Allocations() - before;
    glFinish();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_SceneDraw)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFrame)
    ->Name("BM_WindowFrame_process_cpu")
    ->Arg(200)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
