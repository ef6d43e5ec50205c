#include "tutorial/touch_indicator_template.h"

#include "engine/animation_controller.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "tutorial/ui_tutorial_touch_indicator.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

const Color kSkin{1.0f, 0.86f, 0.72f, 1};
const Color kEdge{0.36f, 0.22f, 0.14f, 1};
const Color kCuff{0.22f, 0.55f, 0.95f, 1};
// Interface units of the hand's own frame: the finger's tip is at its centre.
constexpr float kFrame = 260;
constexpr float kWorldHeight = 1.6f;

bool UnderInterface(const SceneObject* parent) {
  for (const SceneObject* o = parent; o; o = o->Parent()) {
    if (o->GetComponent<ui::Node>() || o->GetComponent<ui::Root>()) return true;
  }
  return false;
}

void Shape(engine::Scene& scene, const char* name, SceneObject& parent, glm::vec2 size, glm::vec2 at, Color color,
           float corners) {
  SceneObject& o = ui::CreateNode(scene, name, &parent, ui::NodeDef::Pinned({0.5f, 0.5f}, size, at));
  auto& panel = o.AddComponent<ui::Panel>(color, corners);
  panel.outlineColor = kEdge;
  panel.outlineWidth = 4;
  panel.pointerTarget = false;
}

}  // namespace

SceneObject& BuildTouchIndicator(engine::Scene& scene, SceneObject* parent) {
  engine::Scene::BuildScope scope(scene);
  const bool onInterface = UnderInterface(parent);
  SceneObject& hand = onInterface ? ui::CreateNode(scene, kTouchIndicatorName, parent,
                                                   ui::NodeDef::Pinned({0.5f, 0.5f}, {kFrame, kFrame}))
                                  : scene.CreateObject(kTouchIndicatorName, parent);
  // On the screen it points over the display and the board alike, so it takes no room of theirs.
  if (onInterface) hand.AddComponent<ui::Overlay>();
  if (!onInterface) {
    auto& root = hand.AddComponent<ui::Root>(glm::vec2(kFrame, kFrame));
    root.space = ui::RootSpace::World;
    root.worldHeight = kWorldHeight;
    root.blocksPointer = false;
    root.sortOrder = 5;
  }
  // The picture moves as one, so the tap and the press never shift the caption.
  SceneObject& picture = ui::CreateNode(scene, "Picture", &hand, ui::NodeDef::Fill());
  // Over the board the hand reaches up from below the tip; on the screen's cards, along the
  // bottom edge, it reaches down from above.
  const float down = onInterface ? -1.0f : 1.0f;
  Shape(scene, "Palm", picture, {104, 96}, {30, 104 * down}, kSkin, 40);
  Shape(scene, "Thumb", picture, {34, 64}, {-26, 100 * down}, kSkin, 17);
  Shape(scene, "Finger", picture, {36, 104}, {0, 46 * down}, kSkin, 18);
  Shape(scene, "Cuff", picture, {96, 34}, {34, 158 * down}, kCuff, 10);
  SceneObject& captionObject =
      ui::CreateNode(scene, "Caption", &hand, ui::NodeDef::Pinned({0.5f, 0.5f}, {250, 60}, {0, -44 * down}));
  auto& caption = captionObject.AddComponent<ui::Label>(" ", 44, engine::colors::White);
  caption.wrap = false;
  caption.autoSize = true;

  auto& animator = picture.AddComponent<engine::AnimationController>();
  engine::Tween press;
  press.property = engine::TweenProperty::LocalScale;
  press.motion = engine::TweenMotion::Punch;
  press.to = {-0.2f, -0.2f, 0, 0};
  press.duration = 0.35f;
  animator.AddTrigger("pressOnce", {{press}});
  engine::Tween tap;
  tap.property = engine::TweenProperty::LocalScale;
  tap.to = {0.85f, 0.85f, 1, 0};
  tap.duration = 0.25f;
  tap.loops = -1;
  tap.loopMode = engine::LoopMode::Yoyo;
  animator.AddTrigger("taptap", {{tap}});

  auto& indicator = hand.AddComponent<UI_TutorialTouchIndicator>();
  indicator.animator = engine::Handle<engine::AnimationController>(&animator);
  indicator.captionText = engine::Handle<ui::Label>(&caption);
  return hand;
}
