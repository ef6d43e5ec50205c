#pragma once
// Loads or saves a list of Cref values; empty entries are skipped.
#include <vector>

#include "core/cref_base.h"
#include "engine/component.h"

namespace Orvik::Cref::Helper {

class CrefLoader : public engine::Component {
 public:
  std::vector<CrefBase*> crefs;

  void LoadAllCrefs() {
    for (CrefBase* c : crefs) {
      if (c) c->LoadValue();
    }
  }
  void SaveAllCrefs() {
    for (CrefBase* c : crefs) {
      if (c) c->SaveValue();
    }
  }
};

}  // namespace Orvik::Cref::Helper
