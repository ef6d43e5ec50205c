/*
 * On its first frame swaps the target renderer's colour for the replacement, or logs a warning
 * that tells an unset unit from one without a renderer.
 */
#include "ui/ad_unit_hider.h"

#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"

void AdUnitHider::OnFirstFrame() {
  engine::SceneObject* surface = unit.Get();
  engine::MeshRenderer* renderer = surface ? surface->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) {
    engine::LogWarning("AdUnitHider on ", Object().Name(), ": ", surface ? surface->Name() : "its unit",
                       surface ? " has no renderer" : " is not set", "; the ad surface stays as it is");
    return;
  }
  renderer->material.color = replacementImage;
}
