#pragma once
// A stand-in for the analytics SDK's event side: events from any thread, each written at once as
// one JSON line of <data folder>/sdk/analytics.jsonl:
//   {"time":"2026-01-02T03:04:05.678Z","type":"design","name":"IS_Called","merge":false,
//    "run":"5f0c...","seq":1,"early":true}
// ("fields" when given). Events sent before the SDK is initialised are not held back (a kill
// would lose them) but written at once and marked "early"; so are all events when the
// initialisation failed. `seq` counts the lines of one run in one file, so a gap shows a lost
// line; `run` tells the runs apart. The SDK's scene object (AnalyticsSdkComponent) initialises it.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/line_writer.h"

namespace sdk {

/// A design event's own fields: names and values.
using EventFields = std::map<std::string, nlohmann::json>;

class AnalyticsSdk {
 public:
  explicit AnalyticsSdk(const std::filesystem::path& dataFolder) : lines_(dataFolder, "analytics") {}

  /// Sends one design event named `eventName`, without fields; safe from any thread.
  static void NewDesignEvent(std::string_view eventName);
  /// Sends one design event with its fields (or none); `mergeFields` merges them with the SDK's
  /// global fields. Safe from any thread.
  static void NewDesignEvent(std::string_view eventName, const std::optional<EventFields>& fields, bool mergeFields);
  /// Design events sent in this run.
  static int DesignEventCount();
  /// The one in use, opened in the persistent data folder (again when that folder changed).
  static AnalyticsSdk& Instance();

  /// Writes one line of the SDK's own (its start, sessions); safe from any thread.
  static void Record(std::string_view type, std::string_view name);
  /// Set by the SDK's scene object when its initialisation has ended well.
  void SetInitialized(bool initialized) { initialized_ = initialized; }
  bool IsInitialized() const { return initialized_; }
  /// This process's run id, as the lines carry it.
  static const std::string& RunId();

  LineWriter& Lines() { return lines_; }

 private:
  void WriteLine(nlohmann::json line);

  LineWriter lines_;
  std::filesystem::path folder_;
  std::atomic<bool> initialized_ = false;
  std::int64_t seq_ = 0;
};

}  // namespace sdk
