/*
 * Creates a world-space label, writes an amount or a notice on it and plays one timed animation
 * that ends with the object's destruction. Create must come first, then one of the BuilThis
 * overloads, which both end in Animate. The tweens and the delayed destruction run in the scene,
 * so the caller has nothing to clean up.
 */
#include "ui/ui_floating_text.h"

#include "core/decimal_text.h"
#include "core/money_string.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/root.h"

namespace {

// The text's world size: kReference.y interface units cover kWorldHeight world units.
constexpr glm::vec2 kReference{480, 100};
// 100 units over 0.6 world units makes one unit 0.006, so the 78-unit font is about 0.47 high.
constexpr float kWorldHeight = 0.6f;
constexpr float kFontSize = 78;

}  // namespace

std::string UI_FloatingText::ToMoneyString2(float val) {
  using Orvik::Genericsystems::FormatDecimals;
  // The unit is chosen before rounding, so 999999 becomes 999.999 and reads "1000 K", not "1 M".
  if (val < 1000.0f) return FormatDecimals(val, 0, 2);
  if (val < 1000000.0f) return FormatDecimals(val / 1000.0f, 0, 2) + " K";
  // From a million up the player's notation decides, as for every other money label.
  if (Orvik::Genericsystems::GetMoneyNotation() == Orvik::Genericsystems::MoneyNotation::Scientific) {
    return Orvik::Genericsystems::ToMoneyString(static_cast<std::uint64_t>(val));
  }
  if (val < 1000000000.0f) return FormatDecimals(val / 1000000.0f, 0, 2) + " M";
  // B is the largest unit, so larger amounts just grow: 2.5e12 reads "2500 B".
  return FormatDecimals(val / 1000000000.0f, 0, 2) + " B";
}

UI_FloatingText& UI_FloatingText::Create(engine::Scene& scene, glm::vec3 at) {
  namespace ui = engine::ui;
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& object = scene.CreateObject("FloatingText");
  object.SetPosition(at);
  auto& root = object.AddComponent<ui::Root>(kReference);
  root.space = ui::RootSpace::World;
  root.worldHeight = kWorldHeight;
  root.blocksPointer = false;
  root.sortOrder = 1;  // over the gears' level labels
  engine::SceneObject& labelObject = ui::CreateNode(scene, "Text", &object, ui::NodeDef::Fill());
  auto& label = labelObject.AddComponent<ui::Label>("", kFontSize, kMoneyColor);
  label.wrap = false;
  label.richText = false;  // payments and notices are shown as they are
  auto& text = object.AddComponent<UI_FloatingText>();
  text.text = engine::Handle<ui::Label>(&label);
  return text;
}

void UI_FloatingText::BuilThis(float money, float ymove, float ymoveduration, float fadedur, float fadedelay) {
  if (engine::ui::Label* label = text.Get()) label->SetText("$" + ToMoneyString2(money));
  Animate(ymove, ymoveduration, fadedur, fadedelay);
}

void UI_FloatingText::BuilThis(const std::string& stringinput, float ymove, float ymoveduration, float fadedur,
                               float fadedelay) {
  if (engine::ui::Label* label = text.Get()) {
    label->SetText(stringinput);
    // Create gave the label the money colour; only notices replace it.
    label->SetColor(kNoticeColor);
  }
  Animate(ymove, ymoveduration, fadedur, fadedelay);
}

void UI_FloatingText::Animate(float ymove, float ymoveduration, float fadedur, float fadedelay) {
  engine::Scene& scene = GetScene();
  engine::TweenRunner& tweens = scene.Tweens();
  engine::SceneObject& object = Object();
  // ymove is the height to reach, not a distance: a text made at y 0.3 with ymove 2 ends at 2.
  tweens.TweenPositionAxis(object, 1, ymove, ymoveduration);
  tweens.TweenLocalPositionAxis(object, 2, object.LocalPosition().z + 0.5f, ymoveduration);
  // Starts from nothing so that the 0.3 s tween below pops the text in.
  object.SetLocalScale(glm::vec3(0));
  tweens.TweenScale(object, 1.0f, 0.3f).Ease(engine::Easing::OutBack);
  if (engine::ui::Label* label = text.Get()) {
    // The callbacks run on later frames, so they hold a handle by value, not a reference to this
    // component.
    const engine::Handle<engine::ui::Label> h = text;
    tweens
        .TweenAlpha(
            label->RawHandle(), [h] { return h->GetColor(); }, [h](glm::vec4 c) { h->SetColor(c); }, 0.0f, fadedur)
        .Delay(fadedelay);
  }
  // Shrinks from the moment the fade starts. A fadedelay of at least 0.3 keeps it from overlapping
  // the pop-in, which drives the same scale.
  tweens.TweenScale(object, 0.0f, 0.5f).Delay(fadedelay);
  // Ends everything at once: with fadedur 0.5 and fadedelay 1 the object goes at 1.5 s, even if
  // the rise would take longer.
  scene.DestroyAfter(object, fadedur + fadedelay);
}
