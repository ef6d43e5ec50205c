#pragma once
// The sell-all button: every complete gear on the board rises, shrinks and sends its star to the
// progress bar, and the whole board is saved.
#include "engine/component.h"

class UI_SellAll : public engine::Component {
 public:
  /// Sells the gear manager's complete gears in its order, then saves every point of the board.
  void OnPressed();
  /// Gears the last press sold.
  int LastSold() const { return lastSold_; }
  /// Presses so far, so a caller can tell whether its tap was a press.
  int Presses() const { return presses_; }

 private:
  int lastSold_ = 0;
  int presses_ = 0;
};
