#pragma once
// Draws a generated mesh at its object's world transform with one material. Shown while the
// component is enabled, its object active, and `visible` is set.
#include "engine/component.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_shape.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshShape meshShape, Material meshMaterial) : shape(meshShape), material(std::move(meshMaterial)) {}

  MeshShape shape = BoxMesh{};
  Material material;
  bool visible = true;

  // Accessors for tweens and bindings.
  Color GetColor() const { return material.color; }
  void SetColor(Color color) { material.color = color; }
  float GetAlpha() const { return material.color.a; }
  void SetAlpha(float alpha) { material.color.a = alpha; }
  void SetMaterial(Material m) { material = std::move(m); }
  void SetVisible(bool show) { visible = show; }
  /// Drawn this frame: visible, enabled and active in the hierarchy.
  bool IsShown() const { return visible && IsActiveAndEnabled(); }
};

}  // namespace engine
