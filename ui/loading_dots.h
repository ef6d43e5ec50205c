#pragma once
// A waiting animation: the label's text cycles through one, two and three dots after its stem,
// a step every kStepSeconds of real time (it runs while the game stands still).
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine::ui {
class Label;
}

class LoadingDots : public engine::Component {
 public:
  static constexpr double kStepSeconds = 0.3;

  engine::Handle<engine::ui::Label> label;
  std::string stem;

  void OnFrame() override;

 private:
  int shown_ = 0;
};
