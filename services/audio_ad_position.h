#pragma once
// Where the audio-logo ad sits: by anchor and offset on the screen, or pinned to an interface
// rectangle.

namespace Quorvel {

struct AudioAdPosition {
  bool useScreenPositioning = false;
  int audioAdLogoAnchor = 0;                           ///< one of the audio-ad SDK's screen anchor positions
  int audioAdLogoOffsetX = 0, audioAdLogoOffsetY = 0;  ///< pixels from the anchor
  int audioAdLogoSize = 0;                             ///< pixels
};

}  // namespace Quorvel
