#pragma once
// A sample of the Cref values: a label showing one integer value that buttons randomise, save and
// load.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine::ui {
class Label;
}

namespace Orvik::Samples {

class CrefTester : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> text;
  Orvik::Cref::CrefINT* rndVal = nullptr;

  /// Writes rndVal to its file.
  void SaveValue();
  /// Reads rndVal back from its file; a missing file leaves it as it is.
  void LoadValue();
  /// A uniform integer in [0, 99] from the scene's seeded randomness.
  void SetRandomValue();
  /// Shows rndVal in the label.
  void UpdateText();

 private:
  bool Wired(const char* operation) const;
};

}  // namespace Orvik::Samples
