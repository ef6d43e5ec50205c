/*
 * Links the audio logo to this object's rectangle and the canvas it lies under. OnCreate fills the
 * two handles that Link hands to AdsManager. OnFirstFrame tries once and destroys the component on
 * success; otherwise it waits for the SDK's event, which starts a routine that makes the last try.
 */
#include "services/audio_ad_anchor.h"

#include "engine/scene.h"
#include "engine/ui/root.h"
#include "sdk/audio_logo_sdk.h"
#include "services/ads_manager.h"
#include "services/plenara_logger.h"

namespace Quorvel {

void AudioAdAnchor::OnCreate() {
  _rt = Object().Self();
  // The search starts at the parent, so the nearest root above wins; a root on this object itself
  // is only the fallback.
  for (engine::SceneObject* at = Object().Parent(); at; at = at->Parent()) {
    if (at->GetComponent<engine::ui::Root>()) {
      _canvas = at->Self();
      return;
    }
  }
  if (Object().GetComponent<engine::ui::Root>()) {
    _canvas = Object().Self();
    return;
  }
  PlenaraLogger::Error("AudioAdAnchor on ", Object().Name(), " must lie under an interface root (canvas)");
}

bool AudioAdAnchor::Link() { return AdsManager::LinkLogoToRect(_anchor, _rt.Get(), _canvas.Get()); }

void AudioAdAnchor::OnFirstFrame() {
  if (Link()) {
    GetScene().Destroy(*this);
    return;
  }
  initialized_.Disconnect();
  if (sdk::AudioLogoSdk* sdk = sdk::AudioLogoSdk::Instance()) {
    // The audio ad makes its ad unit from the same event, maybe after this handler: link once
    // every handler has run.
    initialized_ = sdk->onInitializationFinished.ConnectScoped([this] { StartRoutine(LinkAtEndOfFrame()); });
  }
}

engine::Routine AudioAdAnchor::LinkAtEndOfFrame() {
  co_await engine::WaitEndOfFrame{};
  LinkLogoToRect();
}

void AudioAdAnchor::LinkLogoToRect() {
  initialized_.Disconnect();
  Link();
  GetScene().Destroy(*this);
}

void AudioAdAnchor::OnDisable() { initialized_.Disconnect(); }

}  // namespace Quorvel
