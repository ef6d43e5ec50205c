#pragma once
// What the command line of `ravelock` asks for.
#include <cstdint>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;
  int frames = -1;         ///< frames to run, -1: until the window closes (headless: 600)
  double seconds = -1;     ///< game seconds to run in headless mode, -1: use frames
  std::string dataDir;     ///< empty: the XDG data folder
  std::string contentDir;  ///< empty: found next to the program
  std::string screenshot;  ///< PNG path written after `frames` frames
  int windowWidth = 0;     ///< window points; 0: the window's default size
  int windowHeight = 0;
  std::uint64_t seed = 1;
  bool offline = false;
  std::string remoteConfigUrl;     ///< the remote tables' address; empty: the environment's or game.json's
  bool applyRemoteTables = false;  ///< level starts take the kept remote tables
  bool noSound = false;            ///< a windowed run opens no audio device
  bool autoplay = false;
  std::string consent;         ///< "accept" or "refuse": the consent answer, written before the start; empty: ask
  std::string sdkSim;          ///< the ad SDKs' simulation settings; empty: content's sdk_sim.json
  std::string minuteRows;      ///< headless: a CSV file that gets one row of the economy per game minute
  std::string scene = "logo";  ///< the first scene: logo, game, samples or adtest
  bool debug = false;          ///< the debug tools (also "debugTools" in game.json)
};

}  // namespace app
