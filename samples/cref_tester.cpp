/*
 * Passes button operations on to one integer value. Each operation first asks Wired whether the
 * value was set; without one, a warning names the operation and nothing else happens. Only
 * UpdateText writes the label.
 */
#include "samples/cref_tester.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/label.h"

namespace Orvik::Samples {

bool CrefTester::Wired(const char* operation) const {
  if (rndVal) return true;
  engine::LogWarning("CrefTester.", operation, ": no value to work on; the scene's builder left rndVal empty");
  return false;
}

void CrefTester::SaveValue() {
  if (Wired("SaveValue")) rndVal->SaveValue();
}

void CrefTester::LoadValue() {
  if (Wired("LoadValue")) rndVal->LoadValue();
}

void CrefTester::SetRandomValue() {
  // The upper bound is exclusive, so 99 is the largest draw.
  if (Wired("SetRandomValue")) rndVal->SetValue(GetScene().Rng().Range(0, 100));
}

void CrefTester::UpdateText() {
  if (!Wired("UpdateText")) return;
  if (engine::ui::Label* label = text.Get()) label->SetText(rndVal->ToString());
}

}  // namespace Orvik::Samples
