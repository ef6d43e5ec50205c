#pragma once
// The player's balance for money benchmarks: both money values in a scratch data folder and the
// money component that pays into them.
#include "core/cref_value.h"
#include "economy/money_component.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"

namespace bench {

struct MoneyRig {
  MoneyRig() {
    engine::SetPersistentDataPath(folder.Path().string());
    engine::Scene::BuildScope scope(scene);
    account = &scene.CreateObject("Player").AddComponent<MoneyComponent>();
    account->money = &money;
    account->money2 = &money2;
  }

  engine::ScratchFolder folder;
  Orvik::Cref::CrefULONG money{"money", 0};
  Orvik::Cref::CrefFLOAT money2{"money2", 0};
  engine::Scene scene;
  MoneyComponent* account = nullptr;
};

}  // namespace bench
