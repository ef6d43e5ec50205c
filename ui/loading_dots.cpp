/*
 * Works the dot count out from real time, so 0.7 s gives three, and rewrites the label only on a
 * change.
 */
#include "ui/loading_dots.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/ui/label.h"

void LoadingDots::OnFrame() {
  engine::ui::Label* text = label.Get();
  if (!text) return;
  const int dots = 1 + static_cast<int>(std::fmod(Time().realTime / kStepSeconds, 3.0));
  if (dots == shown_) return;
  shown_ = dots;
  text->SetText(stem + std::string(static_cast<std::size_t>(dots), '.'));
}
