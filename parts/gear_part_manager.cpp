/*
 * Keeps the part templates and data assets by level and the stored highest joined level. Init
 * publishes the instance that CurrentPartLevelCount reads, so before it runs other code sees 0
 * levels. Creation goes from a level to a template name, then to a scene object, and ends with its
 * GearPart component.
 */
#include "parts/gear_part_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "parts/gear_merge_handler.h"
#include "parts/gear_part.h"
#include "parts/gear_part_data.h"

engine::Handle<GearPartManager> GearPartManager::instance;

std::int32_t CurrentPartLevelCount() {
  const GearPartManager* manager = GearPartManager::instance.Get();
  return manager ? manager->LevelCount() : 0;
}

void GearPartManager::Init() {
  instance = engine::Handle<GearPartManager>(this);
  if (gearPartLevel) gearPartLevel->LoadValue();
  for (GearPartData* data : gearPartDatas) {
    if (data) data->LoadRemoteData();
  }
}

std::int32_t GearPartManager::LevelCount() const {
  // The smallest limit wins, so an index below it is valid in both vectors. With 12 templates, 10
  // data assets and a kCountedLevels of at least 10, the levels are 0 to 9.
  const std::size_t n = std::min({gearParts.size(), gearPartDatas.size(), static_cast<std::size_t>(kCountedLevels)});
  return static_cast<std::int32_t>(n);
}

const std::string* GearPartManager::GetGearPart(std::int32_t level) const {
  if (!IsPartLevel(level)) {
    engine::LogError("gear parts: no part level ", level, " (levels are 0 to ", LevelCount() - 1, ")");
    return nullptr;
  }
  return &gearParts[static_cast<std::size_t>(level)];
}

GearPart* GearPartManager::CreateGearPart(std::int32_t level, engine::SceneObject* parent) const {
  const std::string* name = GetGearPart(level);
  // GetGearPart has already logged an unknown level.
  if (!name || !templates) return nullptr;
  engine::Handle<engine::SceneObject> object = templates->Instantiate(GetScene(), *name, parent);
  engine::SceneObject* o = object.Get();
  GearPart* part = o ? o->GetComponent<GearPart>() : nullptr;
  if (!part) engine::LogError("gear parts: template \"", *name, "\" made no part");
  return part;
}

void GearPartManager::CheckForPartLevelIncrease(std::int32_t level) {
  if (!gearPartLevel) return;
  if (level < static_cast<std::int32_t>(gearPartDatas.size()) && gearPartLevel->Value() < level) {
    gearPartLevel->SetValue(level);
    gearPartLevel->SaveValue();
  }
}
