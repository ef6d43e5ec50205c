/*
 * Spawns short-lived text objects through one shared spawner handle. A static call looks up that
 * spawner, has Make build an object from its template, fills in the text and starts a movement
 * tween; the end of the tween runs the caller's action and destroys the object. When there is no
 * spawner or the template fails, the call returns early and the end action is not run.
 */
#include "ui/floating_text_spawner.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

namespace Orvik::Genericsystems {

engine::Handle<FloatingTextSpawner> FloatingTextSpawner::instance;

void FloatingTextSpawner::OnCreate() { instance = engine::Handle<FloatingTextSpawner>(this); }

FloatingText* FloatingTextSpawner::Make(glm::vec3 spawnPos) {
  if (!floatingTextTemplate) {
    engine::LogError("floating text spawner \"", Object().Name(), "\" has no text template; no text shown");
    return nullptr;
  }
  engine::SceneObject* made = nullptr;
  {
    engine::Scene::BuildScope scope(GetScene());
    made = &floatingTextTemplate(GetScene(), nullptr);
    made->SetPosition(spawnPos);
    made->SetRotation(glm::quat(1, 0, 0, 0));
  }
  FloatingText* text = made->GetComponent<FloatingText>();
  if (!text) {
    engine::LogError("floating text template of \"", Object().Name(), "\" made \"", made->Name(),
                     "\" without a FloatingText; removed");
    // The object is already in the scene, so it has to be removed here or it would stay at the
    // spawn point. The null text then makes the caller stop.
    GetScene().Destroy(*made);
  }
  return text;
}

void FloatingTextSpawner::SpawnFloatingText(glm::vec3 spawnPos, glm::vec3 target, const std::string& text,
                                            engine::Color c, engine::Color targetColor, float duration,
                                            std::function<void()> endAction) {
  FloatingTextSpawner* spawner = instance.Get();
  if (!spawner) return;
  FloatingText* ft = spawner->Make(spawnPos);
  if (!ft) return;
  ft->Build(text, c, targetColor, duration);
  engine::Scene& scene = spawner->GetScene();
  const engine::Handle<engine::SceneObject> object = ft->Object().Self();
  scene.Tweens()
      .TweenPosition(ft->Object(), target, duration)
      .Ease(engine::Easing::Linear)
      .Then([&scene, object, endAction = std::move(endAction)] {
        // The action runs while the text still exists. It may destroy the text itself, so the
        // object is looked up through its handle afterwards.
        if (endAction) endAction();
        if (engine::SceneObject* o = object.Get()) scene.Destroy(*o);
      });
}

void FloatingTextSpawner::SpawnFloatingText(glm::vec3 spawnPos, glm::vec3 target, const std::string& text) {
  SpawnFloatingText(spawnPos, target, text, engine::colors::White, engine::colors::White, 1.0f, nullptr);
}

void FloatingTextSpawner::SpawnJumpingText(glm::vec3 spawnPos, engine::SceneObject& target, const std::string& text,
                                           engine::Color c, float jumpPower, std::function<void()> endAction) {
  FloatingTextSpawner* spawner = instance.Get();
  if (!spawner) return;
  FloatingText* ft = spawner->Make(spawnPos);
  if (!ft) return;
  ft->Build(text, c);
  engine::SceneObject& o = ft->Object();
  // Re-parenting keeps the world position: a text spawned at the origin under a target at (5, 0,
  // 0) starts at local (-5, 0, 0). The jump to local zero therefore ends on the target, even if
  // the target moves meanwhile.
  o.SetParent(&target, true);
  engine::Scene& scene = spawner->GetScene();
  scene.Tweens()
      .LocalJump(o, glm::vec3(0), jumpPower, 1, 0.5f)
      .Then([&scene, object = o.Self(), endAction = std::move(endAction)] {
        if (endAction) endAction();
        if (engine::SceneObject* g = object.Get()) scene.Destroy(*g);
      });
}

}  // namespace Orvik::Genericsystems
