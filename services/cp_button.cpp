/*
 * Plays a randomly drawn promotional clip on a button and opens the matching store page on a
 * click. OnCreate loads the list, removes unusable entries, sorts the rest and connects the click.
 * Enabling the button or regaining focus draws a new entry by weight, and disabling or losing
 * focus stops playback. _mediaIndex ties the parts together: ShuffleVideo sets it, and the poster,
 * title and store link all follow it through Shown.
 */
#include "services/cp_button.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"

namespace Quorvel {
namespace {

// Shared by all buttons and read in OnCreate, so both values must be set before a button is
// created; later changes do not reach existing ones.
std::string gApplicationIdentifier;
engine::ProgramLauncher gLauncher;

// An entry the button can show and link to: a store page the opener takes, a clip the player
// can play and a weight the draw can use.
bool Usable(const VideoAndUrl& v) {
  // The clip pointer is tested before Check is called on it. A NaN or infinite weight would spoil
  // the total that ShuffleVideo draws from; zero is allowed.
  return !v.androidUrl.empty() && engine::UrlOpener::CheckUrl(v.androidUrl) && v.videoClip && v.videoClip->Check() &&
         std::isfinite(v.weight) && v.weight >= 0;
}

}  // namespace

void CPButton::SetApplicationIdentifier(std::string identifier) { gApplicationIdentifier = std::move(identifier); }
const std::string& CPButton::ApplicationIdentifier() { return gApplicationIdentifier; }
void CPButton::SetLauncher(engine::ProgramLauncher launcher) { gLauncher = std::move(launcher); }

void CPButton::OnCreate() {
  random_.Seed(seed);
  opener_ = gLauncher ? engine::UrlOpener(gLauncher) : engine::UrlOpener();
  // A list or player that is already set is kept; only a missing one is filled in here.
  if (!_videoList) {
    const engine::Resources* resources = PlenaraSettings::UsedResources();
    auto loaded = resources ? CPVideoList::Load(*resources)
                            : engine::Result<CPVideoList>(engine::Fail("no resources to read VideoList from"));
    if (loaded) {
      _videoList = std::move(*loaded);
    } else {
      PlenaraLogger::Error("CP video list not read: ", loaded.ErrorMessage());
      // An empty list keeps the steps below valid and ends in the same removal as a list with no
      // usable entry.
      _videoList = CPVideoList{};
    }
  }
  if (!_vp) _vp = std::make_shared<engine::VideoPlayer>();
  _vp->looping = true;
  DropUnusable();
  // Highest weight first; equal weights keep their order.
  std::stable_sort(_videoList->list.begin(), _videoList->list.end(),
                   [](const VideoAndUrl& a, const VideoAndUrl& b) { return a.weight > b.weight; });
  if (_videoList->count() == 0) {
    PlenaraLogger::Error("No CP video and url found!");
    GetScene().Destroy(Object());
    return;
  }
  if (auto* button = Object().GetComponentInChildren<engine::ui::Button>(true)) {
    const engine::Handle<CPButton> self(this);
    button->onClick.Add([self] {
      if (CPButton* b = self.Get()) b->LinkToStore();
    });
  }
}

void CPButton::DropUnusable() {
  auto& list = _videoList->list;
  // Runs backwards because erasing shifts the later entries: with three entries, removing index 1
  // moves the last one to 1, and the loop goes on to 0.
  for (std::size_t i = list.size(); i-- > 0;) {
    const VideoAndUrl& v = list[i];
    const auto id = v.bundleID();
    // With no identifier set, this test is skipped and no entry counts as the game's own.
    if (id && !gApplicationIdentifier.empty() && *id == gApplicationIdentifier) {
      // Logged before the erase, since v refers to the entry that is about to go.
      PlenaraLogger::Warn("Removing ", v.name, " because it is targeting this game");
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (!Usable(v)) {
      PlenaraLogger::Warn("Removing ", v.name, " because it does not contain store url or video");
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void CPButton::OnEnable() { ShuffleVideo(); }
void CPButton::OnDisable() { StopPlayback(); }

void CPButton::OnFocusChanged(bool focused) {
  if (focused)
    ShuffleVideo();
  else
    StopPlayback();
}

void CPButton::ShuffleVideo() {
  if (!_videoList || _videoList->count() == 0 || !_vp) return;
  float total = 0;
  for (const VideoAndUrl& v : _videoList->list) total += v.weight;
  float r = random_.Range(0.0f, total);
  for (std::size_t i = 0; i < _videoList->count(); ++i) {
    const float weight = (*_videoList)[i].weight;
    // Walks the weights until the draw falls inside one. With weights 3 and 1 the total is 4: a
    // draw of 2 picks index 0, while 3.5 is not below 3, becomes 0.5 and picks index 1.
    if (r < weight) {
      _mediaIndex = static_cast<std::int32_t>(i);
      break;
    }
    r -= weight;
  }
  // If no weight matched, as when all are zero, the earlier index remains; the clamp keeps it
  // inside the list.
  _mediaIndex = std::clamp<std::int32_t>(_mediaIndex, 0, static_cast<std::int32_t>(_videoList->count()) - 1);
  _vp->SetClip((*_videoList)[static_cast<std::size_t>(_mediaIndex)].videoClip);
  _vp->Play();
  ShowEntry();
}

void CPButton::StopPlayback() {
  if (_vp) _vp->Stop();
}

void CPButton::LinkToStore() {
  const VideoAndUrl* shown = Shown();
  if (!shown || !opener_) return;
  if (engine::Status opened = opener_->Open(shown->androidUrl); !opened)
    PlenaraLogger::Warn("store page of ", shown->name, " not opened: ", opened.ErrorMessage());
}

const VideoAndUrl* CPButton::Shown() const {
  if (!_videoList || _videoList->count() == 0) return nullptr;
  // Points into the list, so the result must not be kept across a change to it.
  return &(*_videoList)[static_cast<std::size_t>(_mediaIndex)];
}

void CPButton::ShowEntry() {
  const VideoAndUrl* shown = Shown();
  if (!shown) return;
  if (engine::ui::Image* p = poster.Get()) p->SetPath(shown->poster);
  if (engine::ui::Label* t = title.Get()) t->SetText(shown->name);
}

void CPButton::OnFrame() {
  if (!_vp) return;
  // The clip keeps real time, like a video would while the game stands still.
  _vp->Advance(GetScene().GetClock().realDeltaTime);
  if (engine::ui::Image* bar = progress.Get()) {
    const auto& clip = _vp->Clip();
    const double length = clip ? clip->durationSeconds : 0;
    // At 12 s of a 30 s clip the bar is 0.4 full. A stopped player or a clip without length gives
    // 0, which also avoids dividing by zero.
    bar->SetFill(_vp->IsPlaying() && length > 0 ? static_cast<float>(std::clamp(_vp->Time() / length, 0.0, 1.0)) : 0);
  }
}

}  // namespace Quorvel
