/*
 * Reads material sets from JSON, derives grey copies and paints sets onto object trees. Reading
 * stops at the first fault and returns its message, so a caller gets either a complete set or an
 * error, not a partial list. Applying pairs renderers and materials purely by position; material
 * names play no part in it.
 */
#include "engine/graphics/material_set.h"

#include <nlohmann/json.hpp>

#include "engine/graphics/mesh_renderer.h"
#include "engine/scene_object.h"

namespace engine {

const Material* MaterialSet::Find(std::string_view materialName) const {
  for (const Material& m : materials) {
    if (m.name == materialName) return &m;
  }
  return nullptr;
}

MaterialSet MaterialSet::Greyed() const {
  MaterialSet grey{name + " grey", {}};
  grey.materials.reserve(materials.size());
  // The qualified name reaches the free function; a plain Greyed would find this member, which
  // takes no argument.
  for (const Material& m : materials) grey.materials.push_back(engine::Greyed(m));
  return grey;
}

Result<MaterialSet> MaterialSet::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return Fail("material set: expected an object");
  MaterialSet set;
  // Read before the list, so that the later messages can carry the set's name.
  if (auto it = json.find("name"); it != json.end()) {
    if (!it->is_string()) return Fail("material set: \"name\" must be a string");
    set.name = it->get<std::string>();
  }
  const auto list = json.find("materials");
  if (list == json.end() || !list->is_array())
    return Fail("material set " + set.name + ": \"materials\" must be an array");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string where = "material set " + set.name + ", entry " + std::to_string(i);
    if (!entry.is_object()) return Fail(where + ": expected an object");
    Material m;
    if (auto it = entry.find("name"); it != entry.end()) {
      if (!it->is_string()) return Fail(where + ": \"name\" must be a string");
      m.name = it->get<std::string>();
    }
    const auto color = entry.find("color");
    if (color == entry.end() || !color->is_string())
      return Fail(where + ": \"color\" must be a colour text such as \"#ff8800\"");
    const auto parsed = ParseColor(color->get<std::string>());
    if (!parsed) return Fail(where + ": \"color\" is not a colour: " + color->get<std::string>());
    m.color = *parsed;
    // Both number fields share one check; an absent field keeps Material's default, such as 0.3
    // for gloss.
    for (auto [field, target] : {std::pair{"emission", &m.emission}, std::pair{"gloss", &m.gloss}}) {
      if (auto it = entry.find(field); it != entry.end()) {
        if (!it->is_number()) return Fail(where + ": \"" + field + "\" must be a number");
        *target = it->get<float>();
      }
    }
    if (auto it = entry.find("unlit"); it != entry.end()) {
      if (!it->is_boolean()) return Fail(where + ": \"unlit\" must be true or false");
      m.unlit = it->get<bool>();
    }
    set.materials.push_back(std::move(m));
  }
  return set;
}

int ApplyMaterialSet(SceneObject& root, const MaterialSet& set, bool includeInactive) {
  // Has to come before the loop: with no materials, size() - 1 would wrap round and the index
  // would point past the end.
  if (set.materials.empty()) return 0;
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren<MeshRenderer>(renderers, includeInactive);
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    // With two materials and three renderers, i = 0, 1, 2 picks materials 0, 1, 1.
    renderers[i]->material = set.materials[std::min(i, set.materials.size() - 1)];
  }
  return static_cast<int>(renderers.size());
}

}  // namespace engine
