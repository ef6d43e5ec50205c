#pragma once
// An ordered list of named materials: the colours of the part levels, or the coloured and the
// grey looks of an object that are swapped as it changes state.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/result.h"

namespace engine {

class SceneObject;

struct MaterialSet {
  std::string name;
  std::vector<Material> materials;

  std::size_t Size() const { return materials.size(); }
  /// The material at index, or nullptr when out of range.
  const Material* At(std::size_t index) const { return index < materials.size() ? &materials[index] : nullptr; }
  /// The first material of that name, or nullptr.
  const Material* Find(std::string_view materialName) const;
  /// Every material greyed, names kept; the set is named name + " grey".
  MaterialSet Greyed() const;

  /// Reads {"name": "...", "materials": [{"name": "level0", "color": "#e64b3c", "emission": 0,
  /// "gloss": 0.3, "unlit": false}, ...]}; only "color" is required. Errors name the entry and field.
  static Result<MaterialSet> FromJson(const nlohmann::json& json);
};

/// Gives the mesh renderers under root (root first, then depth-first in child order) the set's
/// materials in order; renderers beyond the end of the set get its last material. Returns how
/// many renderers were changed. An empty set changes nothing.
int ApplyMaterialSet(SceneObject& root, const MaterialSet& set, bool includeInactive = true);

}  // namespace engine
