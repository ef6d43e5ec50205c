#pragma once
// A cross-promotion button: plays the video of one of the studio's other games, chosen at random
// by weight each time it is enabled or the app comes back, and opens that game's store page when
// tapped. At creation it drops the entries it cannot show (no store page, or one the URL opener
// refuses; no valid clip; a negative or non-finite weight) and the entry for this very game, and
// removes its own scene object when none is left. Its poster, title and progress are optional
// pieces of the tile the builder hands it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/video_player.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "services/cp_video_list.h"

namespace Quorvel {

class CPButton : public engine::Component {
 public:
  /// This app's store identifier, which an entry's bundleID must not equal; a setting of the app.
  static void SetApplicationIdentifier(std::string identifier);
  static const std::string& ApplicationIdentifier();
  /// What opens the store pages of buttons made from now on; empty: xdg-open.
  static void SetLauncher(engine::ProgramLauncher launcher);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFocusChanged(bool focused) override;
  void OnFrame() override;

  void ShuffleVideo();
  void StopPlayback();
  void LinkToStore();
  /// The entry now shown, or nullptr with an empty list.
  const VideoAndUrl* Shown() const;

  std::shared_ptr<engine::VideoPlayer> _vp;
  std::optional<CPVideoList> _videoList;
  std::int32_t _mediaIndex = 0;
  /// The seed of buttons made from now on (the run's seed).
  static inline std::uint64_t defaultSeed = 1;
  /// The weighted draws' seed.
  std::uint64_t seed = defaultSeed;

  engine::Handle<engine::ui::Image> poster;
  engine::Handle<engine::ui::Image> progress;  ///< filled with the clip's played share
  engine::Handle<engine::ui::Label> title;

 private:
  void DropUnusable();
  void ShowEntry();

  engine::Random random_;
  std::optional<engine::UrlOpener> opener_;
};

}  // namespace Quorvel
