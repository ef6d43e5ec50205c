#pragma once
// Tries owed saves again every kRetrySeconds of real time (the scene's clock) while any is owed,
// so a disk that was full is made good even when nothing changes after space returns.
#include "engine/component.h"

class OwedSaveRetry : public engine::Component {
 public:
  static constexpr double kRetrySeconds = 2;

  void OnFrame() override;

 private:
  double _lastTry = 0;
};
