// ravelock: the game. In a window by default; --headless runs the same frame loop without one.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/ravelock/app_options.h"
#include "app/ravelock/game_run.h"
#include "engine/log.h"
#include "remote/remote_config_settings.h"

#ifndef RAVELOCK_VERSION
// Stands in for --version when the build defines no version.
#define RAVELOCK_VERSION "0.0.0"
#endif

namespace {

// CLI11's range check alone calls "abc" out of range; say what is expected instead.
const CLI::Validator kWholeNumber(
    [](std::string& value) -> std::string {
      // all_of is true for an empty string, hence the separate test. A sign or a decimal point
      // fails as well, so "-5" and "1.5" are refused. The unsigned char parameter keeps isdigit
      // defined for bytes above 127.
      if (!value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return {};
      return "a whole number is expected, not \"" + value + "\"";
    },
    "WHOLE NUMBER");

// "WIDTHxHEIGHT" in window points, each 64..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The last %c catches trailing text: "540x960" converts three items and passes, "540x960px"
  // converts four and "540x" two, and both fail.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  // The outputs are written only once everything has passed, so a refused text leaves the caller's
  // defaults alone.
  width = w;
  height = h;
  return true;
}

}  // namespace

// Fills the options from the command line, refuses combinations that make no sense with or without
// a window, and hands over to one of the two run functions, whose result is the exit code. A
// refusal here returns 2 before any content is loaded.
int main(int argc, char** argv) {
  app::AppOptions options;
  std::string logLevel = "info";
  CLI::App cli{"Ravelock: an idle gear-sorting puzzle.", "ravelock"};
  cli.set_version_flag("--version", std::string("ravelock ") + RAVELOCK_VERSION);
  cli.add_flag("--headless", options.headless, "Run without a window (no video device is opened)");
  // The checks run in the order they are added, so "abc" gets the whole number message and only
  // digits reach the range check.
  cli.add_option("--frames", options.frames, "Number of frames to run, then exit")
      ->check(kWholeNumber)
      ->check(CLI::Range(0, 100000000));
  cli.add_option("--seconds", options.seconds, "Game seconds to run (headless), then exit")
      ->check(CLI::Range(0.0, 1e7));
  cli.add_option("--data-dir", options.dataDir, "Folder for saves and preferences (default: XDG data folder)");
  cli.add_option("--content-dir", options.contentDir, "Folder of the game's authored content");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  std::string windowSize;
  // Kept as text, since the option fills two numbers. The check parses it only to report a mistake
  // and throws the numbers away; they are stored after the parse.
  cli.add_option("--window-size", windowSize, "Window size in points, WIDTHxHEIGHT (default 540x960)")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            int w = 0, h = 0;
            return ParseWindowSize(value, w, h) ? std::string()
                                                : "WIDTHxHEIGHT is expected, each 64 to 16384, not \"" + value + "\"";
          },
          "WIDTHxHEIGHT"));
  cli.add_option("--seed", options.seed, "Seed for every random choice")->check(kWholeNumber);
  cli.add_flag("--offline", options.offline, "Behave as if there were no network");
  // Checked while parsing, so an address that is not accepted is a usage error and the game does
  // not start.
  cli.add_option("--remote-config-url", options.remoteConfigUrl,
                 "Where the remote tables are asked for: https, or http to 127.0.0.1, ending in /RemoteConfigs/")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            engine::Status ok = Pellion::CheckRemoteConfigAddress(value);
            return ok ? std::string() : ok.ErrorMessage();
          },
          "URL"));
  cli.add_flag("--apply-remote-tables", options.applyRemoteTables,
               "Level starts play on the kept remote tables instead of the authored ones");
  cli.add_flag("--no-sound", options.noSound, "Open no audio device (headless runs never open one)");
  cli.add_flag("--autoplay", options.autoplay, "Let the bot play");
  cli.add_option("--sdk-sim", options.sdkSim, "How the simulated ad SDKs behave (default: content's sdk_sim.json)");
  cli.add_option("--minute-rows", options.minuteRows,
                 "Headless: write one CSV row of the economy per game minute to this file");
  cli.add_option("--consent", options.consent, "Answer the consent dialog before the start: accept or refuse")
      ->check(CLI::IsMember({"accept", "refuse"}));
  // The name is not checked here: FirstScene does that once the content is loaded, because
  // game.json can turn the debug tools on too.
  cli.add_option("--scene", options.scene,
                 "The first scene: logo (the default), game (straight to the board, no logo and no tap to start), "
                 "samples or adtest (the last two need --debug)");
  cli.add_flag("--debug", options.debug, "The debug tools: Tab opens the debug panel");
  cli.add_option("--log-level", logLevel, "error, warning, info or debug")
      ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with code 0; usage errors exit 2.
    const int code = cli.exit(e);
    // CLI11 has its own code for each kind of error; they are all folded into 2.
    return code == 0 ? 0 : 2;
  }

  // The result can be ignored because the option's check has already passed the same text through
  // the same function.
  if (!windowSize.empty()) ParseWindowSize(windowSize, options.windowWidth, options.windowHeight);
  // The text tells whether the option was given; the width and height cannot, as they hold
  // defaults otherwise.
  if (options.headless && !windowSize.empty()) {
    std::fprintf(stderr, "ravelock: --window-size needs a window; drop --headless\n");
    return 2;
  }

  engine::LogLevel level;
  // The text is either the initial "info" or one of the four names the option's check lets
  // through, so the result is not looked at.
  engine::ParseLogLevel(logLevel, level);
  engine::SetLogLevel(level);

  // A value of 0 or more means --seconds was given, since its range check refuses anything below.
  if (!options.headless && options.seconds >= 0) {
    std::fprintf(stderr,
                 "ravelock: --seconds needs --headless (game time runs as fast as it can only without a window); "
                 "in a window use --frames\n");
    return 2;
  }
  if (!options.headless && !options.minuteRows.empty()) {
    std::fprintf(stderr, "ravelock: --minute-rows needs --headless\n");
    return 2;
  }
  // From here the window decides the path: a screenshot has nothing to show without one, so it is
  // refused before the headless run starts.
  if (options.headless) {
    if (!options.screenshot.empty()) {
      std::fprintf(
          stderr,
          "ravelock: --screenshot needs a window; drop --headless (under xvfb-run -a if there is no display)\n");
      return 2;
    }
    return app::RunHeadless(options);
  }
  return app::RunWindowed(options);
}
