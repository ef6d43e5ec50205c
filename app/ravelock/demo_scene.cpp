/*
 * Fills a scene with a sample board: a three by three grid of points with turning gears on seven
 * of them, a light, a camera if none is found, and a small interface. It is all built in one call;
 * afterwards the gears turn frame by frame, and the button and the switch act through callbacks.
 * Those callbacks hold the gears by handle, gathered while building, so the gears have to exist
 * before the interface is wired.
 */
#include "app/ravelock/demo_scene.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/graphics/light.h"
#include "engine/graphics/main_camera.h"
#include "engine/graphics/material_set.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_burst.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/switch.h"

namespace app {
namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::SceneObject;

// One clear colour per part level.
constexpr std::array<Color, 8> kLevelColors = {{
    {0.91f, 0.33f, 0.31f, 1}, {0.95f, 0.61f, 0.24f, 1}, {0.96f, 0.82f, 0.25f, 1}, {0.35f, 0.78f, 0.48f, 1},
    {0.25f, 0.71f, 0.85f, 1}, {0.35f, 0.48f, 0.88f, 1}, {0.65f, 0.42f, 0.88f, 1}, {0.88f, 0.42f, 0.70f, 1},
}};

/// Turns its object round +y; neighbouring gears turn the other way, as meshed gears do.
class DemoSpin : public engine::Component {
 public:
  explicit DemoSpin(float degreesPerSecond) : speed_(degreesPerSecond) {}
  void OnFrame() override {
    // Scaled by the frame's time, so the pace doesn't depend on the frame rate: at 40 degrees per
    // second, half a second adds 20 degrees.
    angle_ += speed_ * Time().deltaTime;
    // Replaces the whole local rotation, so a tilt given to the object elsewhere is lost on the
    // next frame.
    Object().SetLocalRotation(glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)));
  }

 private:
  // Degrees per second; a negative value turns the other way.
  float speed_;
  float angle_ = 0;
};

// Pieces and hub are children of the gear, so they turn with it. Each entry of `levels` indexes
// kLevelColors unchecked and must be 0 to 7.
SceneObject& MakeGear(engine::Scene& scene, const char* name, glm::vec3 at, const std::array<int, 6>& levels, float spin) {
  SceneObject& gear = scene.CreateObject(name);
  gear.SetPosition(at);
  gear.AddComponent<DemoSpin>(spin);
  for (int i = 0; i < 6; ++i) {
    SceneObject& piece = scene.CreateObject("part", &gear);
    engine::GearPieceMesh mesh;
    // The pieces get no position or rotation of their own; only this index tells their meshes
    // apart.
    mesh.index = i;
    mesh.teeth = 2;
    const int level = levels[static_cast<std::size_t>(i)];
    piece.AddComponent<MeshRenderer>(mesh, Material{"level" + std::to_string(level), kLevelColors[static_cast<std::size_t>(level)]});
  }
  SceneObject& hub = scene.CreateObject("hub", &gear);
  hub.AddComponent<MeshRenderer>(engine::DiscMesh{0.42f, 0.36f}, Material{"hub", {0.78f, 0.80f, 0.84f, 1}});
  return gear;
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
  engine::Scene::BuildScope scope(scene);
  if (!engine::FindMainCamera(scene)) {
    SceneObject& eye = scene.CreateObject("Demo Camera");
    eye.SetPosition({0, 12, -9});
    // From (0, 12, -9) this direction leads straight through the origin, the middle of the board;
    // move the eye and the direction must change too.
    eye.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -12, 9)), glm::vec3(0, 1, 0)));
    eye.AddComponent<engine::Camera>();
  }
  SceneObject& sun = scene.CreateObject("Light");
  // The light points mostly down, so +z serves as up: +y would be nearly parallel to the direction
  // and fix the roll poorly.
  sun.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), glm::vec3(0, 0, 1)));
  sun.AddComponent<engine::Light>();

  SceneObject& board = scene.CreateObject("Board");
  board.SetPosition({0, -0.35f, 0});
  board.AddComponent<MeshRenderer>(engine::BoxMesh{{7.6f, 0.3f, 7.6f}}, Material{"board", {0.13f, 0.14f, 0.18f, 1}});

  std::vector<SceneObject*> gears;
  const float step = 2.15f;
  int n = 0;
  for (int row = -1; row <= 1; ++row) {
    // `n` advances in the loop header, so the `continue` below still counts the cell; n == 4 is
    // the centre.
    for (int col = -1; col <= 1; ++col, ++n) {
      const glm::vec3 at(static_cast<float>(col) * step, 0, static_cast<float>(row) * step);
      SceneObject& point = scene.CreateObject("Point");
      point.SetPosition(at + glm::vec3(0, -0.17f, 0));
      point.AddComponent<MeshRenderer>(engine::DiscMesh{1.08f, 0.06f}, Material{"point", {0.22f, 0.24f, 0.30f, 1}});
      if (n == 1 || n == 7) continue;  // two free points
      // Counts gears made, not cells, so free points use up no colour: the cell n == 2 gets level
      // 1.
      const int level = static_cast<int>(gears.size()) % static_cast<int>(kLevelColors.size());
      std::array<int, 6> levels;
      levels.fill(level);
      if (n == 4) levels = {2, 2, 2, 6, 6, 2};  // a gear still being sorted
      // Side neighbours differ by one in row + col, so their signs differ: the centre (0) gets
      // +40, the cell to its left (-1) gets -40. A negative odd sum leaves -1, which is also not
      // 0.
      const float spin = ((row + col) % 2 == 0 ? 1.0f : -1.0f) * 40.0f;
      gears.push_back(&MakeGear(scene, "Gear", at, levels, spin));
    }
  }

  SceneObject& confetti = scene.CreateObject("Confetti");
  engine::ParticleBurstDef burst;
  // Keeps the burst quiet until the button's callback calls Play.
  burst.playOnEnable = false;
  burst.count = 60;
  burst.coneDegrees = 35;
  burst.speed = 6;
  burst.lifetime = 1.2f;
  burst.startColor = {1.0f, 0.9f, 0.4f, 1};
  burst.endColor = {1.0f, 0.45f, 0.35f, 0};
  auto& particles = confetti.AddComponent<engine::ParticleBurst>(burst);

  // Interface: a portrait layout of 1080 x 1920 units.
  namespace ui = engine::ui;
  SceneObject& rootObject = scene.CreateObject("Interface");
  rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  ui::NodeDef top;
  top.anchorMin = {0, 0};
  top.anchorMax = {1, 0};
  top.pivot = {0.5f, 0};
  // The anchors span the full width, so -60 is taken off it: 1080 - 60 = 1020 units.
  top.size = {-60, 150};
  top.offset = {0, 40};
  SceneObject& hud = ui::CreateNode(scene, "Hud", &rootObject, top);
  hud.AddComponent<ui::Panel>(Color{0.10f, 0.11f, 0.15f, 0.88f}, 28);
  SceneObject& money = ui::CreateNode(scene, "Money", &hud, ui::NodeDef::Fill(20));
  money.AddComponent<ui::Label>("<color=#ffd54a>$</color> 1.25 K   <color=#8fd3ff>+12/sec</color>", 64);

  SceneObject& button = ui::CreateNode(scene, "Celebrate", &rootObject, ui::NodeDef::Pinned({0.5f, 1}, {520, 140}, {0, -80}));
  button.AddComponent<ui::Panel>(Color{0.24f, 0.52f, 0.92f, 1}, 36);
  auto& click = button.AddComponent<ui::Button>();
  SceneObject& caption = ui::CreateNode(scene, "Caption", &button, ui::NodeDef::Fill());
  caption.AddComponent<ui::Label>("Celebrate", 60);
  std::vector<engine::Handle<SceneObject>> targets(gears.begin(), gears.end());
  // `scene` is captured by reference and must outlive this callback. The draw relies on Range
  // leaving out its upper bound and on at least one gear.
  click.onClick.Add([&scene, burstHandle = engine::Handle<engine::ParticleBurst>(&particles), targets] {
    engine::ParticleBurst* p = burstHandle.Get();
    SceneObject* target = targets[static_cast<std::size_t>(scene.Rng().Range(0, static_cast<int>(targets.size())))].Get();
    // A click that draws a gear already gone does nothing; no other is drawn.
    if (!p || !target) return;
    p->Object().SetPosition(target->Position() + glm::vec3(0, 0.4f, 0));
    p->Play();
  });

  SceneObject& greyRow = ui::CreateNode(scene, "GreyRow", &rootObject, ui::NodeDef::Pinned({0.5f, 1}, {520, 110}, {0, -250}));
  SceneObject& greyLabel = ui::CreateNode(scene, "GreyLabel", &greyRow, ui::NodeDef::Fill());
  auto& label = greyLabel.AddComponent<ui::Label>("Grey look", 48);
  label.align = ui::HorizontalAlign::Left;
  ui::NodeDef switchAt = ui::NodeDef::Pinned({1, 0.5f}, {180, 90});
  SceneObject& greySwitch = ui::CreateNode(scene, "GreySwitch", &greyRow, switchAt);
  auto& toggle = greySwitch.AddComponent<ui::Switch>();
  // Each gear keeps its coloured look and the grey one, and the switch swaps them.
  struct Looks {
    engine::Handle<SceneObject> gear;
    engine::MaterialSet coloured, grey;
  };
  std::vector<Looks> looks;
  for (SceneObject* gear : gears) {
    std::vector<MeshRenderer*> renderers;
    gear->GetComponentsInChildren<MeshRenderer>(renderers);
    Looks l{engine::Handle<SceneObject>(gear), {}, {}};
    for (const MeshRenderer* r : renderers) l.coloured.materials.push_back(r->material);
    // Derived once from the finished coloured set, so the loop above must run first.
    l.grey = l.coloured.Greyed();
    looks.push_back(std::move(l));
  }
  // Captures a copy, because the local `looks` ends with this function while the switch goes on
  // calling.
  toggle.onValueChanged.Add([looks](bool grey) {
    for (const Looks& l : looks) {
      if (SceneObject* gear = l.gear.Get()) engine::ApplyMaterialSet(*gear, grey ? l.grey : l.coloured);
    }
  });
}

}  // namespace app
