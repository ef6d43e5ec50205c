/*
 * A star is created in a full-screen layer, then moved under its target so that the flight ends at
 * local position zero. A routine measures both places, reparents the star and moves it frame by
 * frame. On arrival it starts the shrink, pulses the icon and adds one to the progress, so a star
 * destroyed in flight counts nothing. Handles are used across every wait, because the star may go
 * away in between.
 */
#include "ui/ui_star_movement.h"

#include <algorithm>
#include <vector>

#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/layout.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "parts/gear_progress_handler.h"
#include "ui/ui_gear_part_progress.h"
#include "ui/ui_major.h"

namespace {

constexpr engine::Color kStarColor{1.0f, 0.80f, 0.26f, 1};
constexpr engine::Color kGlowColor{1.0f, 0.94f, 0.70f, 1};

// The object's place on the screen this frame: its centre in pixels and the pixels of one of
// its interface units; nothing when it is not laid out.
struct Placed {
  glm::vec2 centre{0};
  float scale = 0;
};

// Lays out the object's whole root afresh and picks its entry, so the result holds for this moment
// even if the object has just been created. A scale of 0 marks a failure, which callers must test
// before dividing.
Placed PlaceOf(const engine::SceneObject& object) {
  const engine::ui::NodeState state = engine::ui::StateOf(object);
  if (!state.root) return {};
  std::vector<engine::ui::LayoutItem> items;
  engine::ui::LayoutRoot(*state.root, items);
  for (const engine::ui::LayoutItem& item : items) {
    if (item.object == &object) return {item.rect.Center(), item.scale};
  }
  return {};
}

}  // namespace

bool UI_StarMovement::IsMoving() const { return flight_ && GetScene().Routines().IsRunning(flight_); }

void UI_StarMovement::StartMoving(engine::SceneObject& parent) {
  // A restarted star must not keep its earlier flight, or both would move it and each would count
  // a gear.
  StopRoutine(flight_);
  flight_ = StartRoutine(Flight(engine::Handle<UI_StarMovement>(this), parent.Self()));
}

// Static and given handles by value: the routine's frame keeps its own copies and relies on no
// `this` that could die while it waits.
engine::Routine UI_StarMovement::Flight(engine::Handle<UI_StarMovement> self,
                                        engine::Handle<engine::SceneObject> parentHandle) {
  UI_StarMovement* star = self.Get();
  engine::SceneObject* parent = parentHandle.Get();
  if (!star || !parent) co_return;
  engine::SceneObject& object = star->Object();
  // Interface objects sit by their anchors, not by world transforms: keep where the star is on
  // the screen by measuring both before the move.
  const Placed from = PlaceOf(object);
  const Placed to = PlaceOf(*parent);
  object.SetParent(parent, false);
  if (auto* node = object.GetComponent<engine::ui::Node>()) {
    // With anchors and pivot at the centre, local position zero is the target's centre, wherever
    // the target lies.
    node->anchorMin = node->anchorMax = node->pivot = {0.5f, 0.5f};
  }
  // Pixels become units of the target. From (300, 800) to (100, 100) at scale 0.5 the start is
  // (400, 1400). If either place is unknown the star begins on the target and still waits out the
  // full time.
  const glm::vec2 start = to.scale > 0 && from.scale > 0 ? (from.centre - to.centre) / to.scale : glm::vec2(0);
  object.SetLocalScale(glm::vec3(1));
  object.SetLocalPosition({start, 0});

  float timer = 0;
  while (timer < kDuration) {
    co_await engine::WaitEndOfFrame{};
    // Looked up again after each wait, since the star may have been destroyed meanwhile.
    star = self.Get();
    if (!star) co_return;
    timer += star->Time().deltaTime;
    // The last frame usually overshoots the duration; the clamp keeps the star from flying past
    // the target.
    const float t = std::clamp(timer / kDuration, 0.0f, 1.0f);
    // Equals start * (1 - t): from (400, -200) at t = 0.25 the star is at (300, -150).
    star->Object().SetLocalPosition({start + (glm::vec2(0) - start) * t, 0});
  }

  engine::SceneObject& arrived = star->Object();
  const engine::Handle<engine::SceneObject> done = arrived.Self();
  // The star outlives the routine by the shrink. The callback holds a handle, so a star already
  // destroyed by then is left alone.
  star->GetScene().Tweens().TweenScale(arrived, 0.0f, kShrinkSeconds).Then([done] {
    if (engine::SceneObject* o = done.Get()) o->GetScene().Destroy(*o);
  });
  if (const UI_Major* major = UI_Major::instance.Get()) {
    if (UI_GearPartProgress* progress = major->GearPartProgress()) progress->AnimateIcon();
  }
  // Counted on arrival, without waiting for the shrink to finish.
  if (GearProgressHandler* progress = GearProgressHandler::instance.Get()) progress->IncreaseProgress(1);
}

UI_StarMovement& UI_StarMovement::Create(engine::Scene& scene, engine::SceneObject& layer, glm::vec2 at) {
  namespace ui = engine::ui;
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& object =
      ui::CreateNode(scene, "Star", &layer, ui::NodeDef::Pinned({0, 0}, glm::vec2(kSize), at));
  // Centred on the point, however far it flies.
  object.GetComponent<ui::Node>()->pivot = {0.5f, 0.5f};
  // A corner radius of half the side, 32 of 64 units, makes the panel round.
  auto& body = object.AddComponent<ui::Panel>(kStarColor, kSize * 0.5f);
  // Neither panel takes the pointer, so a star passing over a button does not swallow the tap.
  body.pointerTarget = false;
  body.outlineColor = kGlowColor;
  body.outlineWidth = 4;
  // The inset of 64 * 0.28 = 17.92 units on each side leaves a core 28.16 units wide.
  engine::SceneObject& core = ui::CreateNode(scene, "Glow", &object, ui::NodeDef::Fill(kSize * 0.28f));
  core.AddComponent<ui::Panel>(kGlowColor, kSize * 0.25f).pointerTarget = false;
  return object.AddComponent<UI_StarMovement>();
}
