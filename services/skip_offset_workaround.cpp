/*
 * Hands one skip offset to a network class's HTML and video setters through the device bridge,
 * logging a failure instead of passing it on.
 */
#include "services/skip_offset_workaround.h"

#include <exception>
#include <memory>

#include "sdk/device_bridge.h"
#include "services/plenara_logger.h"

namespace Quorvel {

void SkipOffsetWorkaround::SetOffset() { SetOffset(kNetworkClass); }

void SkipOffsetWorkaround::SetOffset(const char* networkClass) {
  // Both are declared outside the try so the disposal at the end can reach them; if the class is
  // missing, offset is still null there.
  std::unique_ptr<sdk::JavaClass> network;
  std::unique_ptr<sdk::JavaInteger> offset;
  try {
    network = std::make_unique<sdk::JavaClass>(networkClass);
    offset = std::make_unique<sdk::JavaInteger>(INTERSTITIAL_SKIP_OFFSET);
    network->CallStatic("setHtmlInterstitialSkipOffset", *offset);
    network->CallStatic("setVideoInterstitialSkipOffset", *offset);
    PlenaraLogger::Info("Interstitial skip offset set to ", INTERSTITIAL_SKIP_OFFSET, " seconds");
  } catch (const std::exception& e) {
    PlenaraLogger::Error("Interstitial skip offset not set: ", e.what());
  }
  // Released on every path.
  if (offset) offset->Dispose();
  if (network) network->Dispose();
}

}  // namespace Quorvel
