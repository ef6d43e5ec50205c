#include "ui/heptic.h"

#include "engine/scene.h"
#include "sdk/sound_board.h"

namespace Orvik::Genericsystems {

engine::Handle<Heptic> Heptic::_instance;

Heptic& Heptic::Instance(engine::Scene& scene) {
  // A handle into another (finished) scene reads empty, so each scene gets its own helper.
  if (Heptic* h = _instance.Get(); h && &h->GetScene() == &scene) return *h;
  engine::SceneObject& object = scene.CreateObject("Heptic");
  object.KeepAcrossScenes();
  Heptic& created = object.AddComponent<Heptic>();
  _instance = engine::Handle<Heptic>(&created);
  return created;
}

void Heptic::PlayHeptic(sdk::HapticTypes type) {
  sdk::GetHaptics().Haptic(type, false);
  // A desktop has no motor: the press is heard instead.
  if (type != sdk::HapticTypes::None) sdk::SoundBoard::Play(sdk::SoundEffect::Press);
}

}  // namespace Orvik::Genericsystems
