#pragma once
// The per-level part templates and data. The number of data assets is the number of part levels;
// levels run from 0 to that count - 1, and never beyond what a merge handler can count.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/template_registry.h"

class GearPart;
class GearPartData;

class GearPartManager : public engine::Component {
 public:
  static engine::Handle<GearPartManager> instance;

  std::vector<std::string> gearParts;        ///< part template names; index = level
  std::vector<GearPartData*> gearPartDatas;  ///< index = level
  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  std::shared_ptr<const engine::TemplateRegistry> templates;

  const std::vector<std::string>& GetGearParts() const { return gearParts; }
  const std::vector<GearPartData*>& GetGearPartsDatas() const { return gearPartDatas; }

  /// Becomes the instance, loads the highest joined level and lets the data assets take remote data.
  void Init();
  /// The template of a level, or nullptr (with a log line) for a level that does not exist.
  const std::string* GetGearPart(std::int32_t level) const;
  /// A new part of level under parent, or nullptr (with a log line) for a level that does not exist.
  GearPart* CreateGearPart(std::int32_t level, engine::SceneObject* parent) const;
  /// Raises and saves the highest joined level when `level` is a part level above it.
  void CheckForPartLevelIncrease(std::int32_t level);
  /// Part levels: 0 .. LevelCount() - 1.
  std::int32_t LevelCount() const;
  bool IsPartLevel(std::int32_t level) const { return level >= 0 && level < LevelCount(); }
};

/// The part levels of the manager in use, or 0 when there is none.
std::int32_t CurrentPartLevelCount();
