/*
 * Puts a text and a colour on a label and, in the longer form, hands the scene's tween runner a
 * fade to a second colour. Both forms rely on the label handle being set beforehand.
 */
#include "ui/floating_text.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

namespace Orvik::Genericsystems {

void FloatingText::Build(const std::string& txt, engine::Color c, engine::Color targetColor, float duration) {
  // The short form already logs a missing label, so the check below can return without a message.
  Build(txt, c);
  engine::ui::Label* label = text.Get();
  if (!label) return;
  const engine::Handle<engine::ui::Label> h = text;
  GetScene().Tweens().TweenColor(
      label->RawHandle(), [h] { return h->GetColor(); }, [h](engine::Color v) { h->SetColor(v); }, targetColor,
      duration);
}

void FloatingText::Build(const std::string& txt, engine::Color c) {
  engine::ui::Label* label = text.Get();
  if (!label) {
    engine::LogError("floating text \"", Object().Name(), "\" has no label; its text \"", txt, "\" is not shown");
    return;
  }
  label->SetText(txt);
  label->SetColor(c);
}

void FloatingText::DestroyText() { GetScene().Destroy(Object()); }

}  // namespace Orvik::Genericsystems
