/*
 * Writes the window rectangles of the board's pieces and of the standing interface to the debug
 * log, once. BeforeFrame counts its calls and, on the chosen one, runs two passes over the scene.
 * The board pass projects mesh outlines through the main camera and boxes them, while the
 * interface pass takes its rectangles ready-made from the frame's layout. Both name an object by
 * its path from the topmost parent down.
 */
#include "app/ravelock/layout_spots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "board/multiplier_gear.h"
#include "board/placement_point.h"
#include "economy/unlocker_placement_point.h"
#include "engine/camera.h"
#include "engine/graphics/main_camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/overlay.h"
#include "engine/ui/root.h"

namespace app {
namespace {

namespace ui = engine::ui;

// Points of a mesh shape's outline in its own space, none inside it: a box's corners; for the
// round shapes (centred, flat on xz) a 16-gon drawn round their circle, at the top and bottom,
// so a turned gear is not taken for its square box.
std::vector<glm::vec3> Outline(const engine::MeshShape& shape) {
  std::vector<glm::vec3> out;
  if (const auto* box = std::get_if<engine::BoxMesh>(&shape)) {
    const glm::vec3 h = box->size * 0.5f;
    // The three low bits of i pick the side on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) out.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    return out;
  }
  const auto [radius, thickness] = std::visit(
      [](const auto& s) {
        // visit compiles this for each shape, so the box needs a branch of the same return type
        // although boxes have already returned above.
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, engine::BoxMesh>) {
          return std::pair<float, float>(0, 0);
        } else {
          return std::pair<float, float>(s.radius, s.thickness);
        }
      },
      shape);
  constexpr int kSides = 16;
  // Pushes the corners out until the middle of each side touches the circle, so the polygon
  // encloses it: radius 1 gives corners at about 1.0196.
  const float r = radius / std::cos(glm::pi<float>() / kSides);
  for (int i = 0; i < kSides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    for (float y : {-thickness * 0.5f, thickness * 0.5f}) out.emplace_back(r * std::cos(a), y, r * std::sin(a));
  }
  return out;
}

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
  return path;
}

// The screen box of every shown mesh under `object`, or an empty one.
ui::ScreenRect ProjectedBounds(const engine::Camera& camera, const engine::SceneObject& object) {
  std::vector<engine::MeshRenderer*> meshes;
  object.GetComponentsInChildren<engine::MeshRenderer>(meshes);
  // Starts inside out, so the first point sets both corners. If no mesh is shown, lo.x stays above
  // hi.x, and the test after the loop returns the empty box.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const engine::MeshRenderer* mesh : meshes) {
    if (!mesh->IsShown()) continue;
    for (const glm::vec3& corner : Outline(mesh->shape)) {
      const glm::vec2 at(camera.WorldToScreenPoint(mesh->Object().TransformPoint(corner)));
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
  }
  if (lo.x > hi.x) return {};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void LogRect(const char* kind, const engine::SceneObject& object, const ui::ScreenRect& r) {
  engine::LogDebug("layout: ", kind, " ", PathOf(object), " ", r.x, " ", r.y, " ", r.width, " ", r.height);
}

// Under an Overlay child of its root: a pop-up or an effect, not a standing piece.
bool UnderOverlay(const engine::SceneObject& object, const engine::SceneObject& root) {
  // The walk stops before the root, so an Overlay on the root itself does not count.
  for (const engine::SceneObject* o = &object; o && o != &root; o = o->Parent()) {
    if (o->GetComponent<ui::Overlay>()) return true;
  }
  return false;
}

void LogBoard(const engine::Scene& scene, const engine::Camera& camera) {
  std::vector<const engine::SceneObject*> pieces;
  for (const PlacementPoint* p : scene.Components<PlacementPoint>()) pieces.push_back(&p->Object());
  for (const MultiplierGear* m : scene.Components<MultiplierGear>()) pieces.push_back(&m->Object());
  for (const UnlockerPlacementPoint* u : scene.Components<UnlockerPlacementPoint>()) pieces.push_back(&u->Object());
  for (const engine::SceneObject* piece : pieces) {
    if (!piece->ActiveInHierarchy()) continue;
    const ui::ScreenRect r = ProjectedBounds(camera, *piece);
    // A piece with no shown mesh has an empty box and gets no line.
    if (r.width > 0) LogRect("board", *piece, r);
  }
}

void LogHud(const engine::Scene& scene) {
  for (const ui::LayoutItem& item : ui::FrameLayout(scene)) {
    const ui::Root* root = item.root;
    // Keeps only standing roots laid out in screen space, and skips the item of the root itself,
    // so that only the pieces below it are logged.
    if (!root->standing || root->space != ui::RootSpace::Screen || item.object == &root->Object()) continue;
    if (UnderOverlay(*item.object, root->Object())) continue;
    LogRect("hud", *item.object, item.rect);
    if (const ui::Label* label = item.object->GetComponent<ui::Label>(); label && label->Enabled()) {
      // The rectangle is in pixels, but the label is laid out in unscaled units, so the size is
      // divided by the scale and the font size multiplied back. At scale 2 a 200 pixel wide item
      // is laid out 100 wide, and a font size of 20 is logged as 40. The lower limit avoids a
      // division by zero.
      const float size = label->Layout(item.rect.Size() / std::max(item.scale, 1e-6f)).fontSize * item.scale;
      engine::LogDebug("layout: text ", PathOf(*item.object), " ", size);
    }
  }
}

}  // namespace

void LayoutSpots::BeforeFrame() {
  // The count goes up on every call, whatever the log level, and equals frame_ just once. It is 1
  // on the first call, so a frame_ of 0 or less never logs.
  if (++seen_ != frame_ || engine::GetLogLevel() < engine::LogLevel::Debug) return;
  const engine::Camera* camera = engine::FindMainCamera(scene_);
  if (!camera) return;
  engine::LogDebug("layout: window ", camera->viewport.width, " ", camera->viewport.height);
  LogBoard(scene_, *camera);
  LogHud(scene_);
}

}  // namespace app
