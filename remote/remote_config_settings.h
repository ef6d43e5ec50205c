#pragma once
// How the remote-configuration client runs: where it asks, whether it may, how long it waits and
// what it accepts. The app fills it from the command line, the environment and game.json.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/web_client.h"
#include "engine/result.h"

namespace Pellion {

/// Whether a downloaded text may replace a key's text: the checks of an authored file of its kind.
using RemoteTableCheck = std::function<engine::Status(std::string_view key, std::string_view text)>;

struct RemoteConfigSettings {
  /// 42 answers of at most this size stay far inside the save codec's limits (16 MiB file, 1 MiB text).
  static constexpr std::size_t kMaxBodyBytes = 256u << 10;

  /// The base address of the configuration folder ("https://host/RemoteConfigs/"); empty: no requests.
  std::string address;
  /// Every request fails at once, as without a network.
  bool offline = false;
  /// Level starts take the kept tables (DataHolder::LoadRemoteData); off: the authored ones.
  bool applyRemoteTables = false;
  engine::WebRequestOptions request{
      .connectTimeoutMs = 5'000, .totalTimeoutMs = 20'000, .maxBodyBytes = kMaxBodyBytes, .maxRedirects = 3};
  /// Where "Remote.dat" lives; empty: the persistent data folder.
  std::filesystem::path dataFolder;
  /// Null: any JSON object passes.
  RemoteTableCheck check;
};

/// Ok, or why `address` cannot be the configuration address: it must be https, or http to a loopback
/// host (127.0.0.0/8, localhost, [::1]), carry no user name or password, and its path must end in
/// "/RemoteConfigs/".
engine::Status CheckRemoteConfigAddress(std::string_view address);

/// The address to use: the command line's (already checked), else the environment's, else the
/// content's; a bad environment or content setting is logged and counts as none. Empty: none.
std::string ChooseRemoteConfigAddress(const std::string& commandLine, const std::optional<std::string>& environment,
                                      const std::string& content);

/// The passing check for tables no record parses ("Economy", "AdsPeriod"): one JSON object.
engine::Status CheckJsonObject(std::string_view key, std::string_view text);

/// A check's or parser's message without any piece of the text it read (the JSON reader quotes
/// what it last read), so log lines never carry a served body.
std::string WithoutQuotedText(std::string message);

}  // namespace Pellion
