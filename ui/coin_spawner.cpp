/*
 * Turns a spawn request into coins under the spawner's own object. SpawnCoins first settles the
 * start and target as screen pixels, and gives up with a log line before making a coin if either
 * can't be had. It then builds coins from the template, converts both pixels to local positions on
 * the first coin and starts each coin's flight through CoinFX::Build.
 */
#include "ui/coin_spawner.h"

#include <optional>

#include "core/game_manager.h"
#include "engine/graphics/main_camera.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/node.h"
#include "ui/coin_fx.h"
#include "ui/interface_point.h"

namespace Orvik::GenericSystems {
namespace {

// Copies the rectangle but leaves the offset at its default, since the position is what the caller
// works out.
engine::ui::NodeDef DefOf(const engine::ui::Node& node) {
  engine::ui::NodeDef d;
  d.anchorMin = node.anchorMin;
  d.anchorMax = node.anchorMax;
  d.pivot = node.pivot;
  d.size = node.size;
  return d;
}

}  // namespace

engine::Handle<CoinSpawner> CoinSpawner::instance;

void CoinSpawner::OnCreate() { instance = engine::Handle<CoinSpawner>(this); }

void CoinSpawner::OnFirstFrame() { cam = engine::Handle<engine::Camera>(engine::FindMainCamera(GetScene())); }

void CoinSpawner::SpawnCoins(glm::vec3 pos, int count, int _overwriteCount, bool UseWorldPos, bool useGravity) {
  CoinSpawner* spawner = instance.Get();
  if (!spawner) return;
  engine::SceneObject& self = spawner->Object();
  if (!spawner->coinTemplate) {
    engine::LogError("coin spawner \"", self.Name(), "\" has no coin template; no coins");
    return;
  }
  glm::vec2 pixel(pos);
  if (UseWorldPos) {
    // The game's camera comes first; the one found on the spawner's first frame stands in when it
    // is gone or unset.
    const engine::Camera* camera = Orvik::Core::GameManager::Cam.Get();
    if (!camera) camera = spawner->cam.Get();
    if (!camera) {
      engine::LogWarning("coin spawner \"", self.Name(), "\": no camera to see the world point through; no coins");
      return;
    }
    pixel = glm::vec2(camera->WorldToScreenPoint(pos));
  }
  const engine::SceneObject* counter = spawner->CoinUITargetPos.Get();
  const auto targetPixel = counter ? Orvik::Genericsystems::PivotPixelOf(*counter) : std::nullopt;
  if (!targetPixel) {
    engine::LogWarning("coin spawner \"", self.Name(), "\": the coin counter is missing or not shown; no coins");
    return;
  }

  engine::Scene& scene = spawner->GetScene();
  int remaining = count;
  // Every coin comes from the same template, so the path is worked out on the first one.
  std::optional<glm::vec3> from, to;
  // Makes one coin and starts it. False means that no further coin can succeed either, as all
  // share the template and the path, so the loop stops there.
  const auto build = [&](std::int32_t amount) {
    engine::SceneObject* made = nullptr;
    {
      engine::Scene::BuildScope scope(scene);
      made = &spawner->coinTemplate(scene, &self);
    }
    CoinFX* coin = made->GetComponent<CoinFX>();
    if (!coin) {
      engine::LogError("coin template of \"", self.Name(), "\" made \"", made->Name(), "\" without a CoinFX; removed");
      scene.Destroy(*made);
      return false;
    }
    if (!from) {
      const engine::ui::Node* node = made->GetComponent<engine::ui::Node>();
      const engine::ui::NodeDef def = node ? DefOf(*node) : engine::ui::NodeDef::Fill();
      // The local position depends on the coin's anchors and pivot, which is why a coin must exist
      // before the path can be computed.
      from = Orvik::Genericsystems::LocalPositionAtPixel(self, &def, pixel);
      to = Orvik::Genericsystems::LocalPositionAtPixel(self, &def, *targetPixel);
      if (!from || !to) {
        engine::LogWarning("coin spawner \"", self.Name(), "\" is not shown; no coins");
        scene.Destroy(*made);
        return false;
      }
    }
    coin->Build(*from, *to, amount, false, useGravity);
    return true;
  };
  const int n = _overwriteCount == -1 ? count : _overwriteCount;
  for (int i = 0; i < n; ++i) {
    const std::int32_t amount = remaining > 0 ? 1 : 0;
    if (!build(amount)) return;
    remaining -= amount;
  }
  // With count 5 and _overwriteCount 2 the loop makes 1 and 1, and this coin carries the remaining
  // 3.
  if (remaining > 0) build(remaining);
}

}  // namespace Orvik::GenericSystems
