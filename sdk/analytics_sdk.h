#pragma once
// A stand-in for the analytics SDK: design events without fields, each written at once as one
// line of <data folder>/sdk/analytics.jsonl ({"event":"design","name":"IS_Called","n":1}). It has
// no start of its own yet; the first event opens the file in the persistent data folder in use.
#include <filesystem>
#include <memory>
#include <string_view>

#include "sdk/line_writer.h"

namespace sdk {

class AnalyticsSdk {
 public:
  explicit AnalyticsSdk(const std::filesystem::path& dataFolder) : lines_(dataFolder, "analytics") {}

  /// Sends one design event named `eventName`.
  static void NewDesignEvent(std::string_view eventName);
  /// Design events sent in this run.
  static int DesignEventCount();
  /// The one in use, opened in the persistent data folder (again when that folder changed).
  static AnalyticsSdk& Instance();

  LineWriter& Lines() { return lines_; }

 private:
  LineWriter lines_;
  std::filesystem::path folder_;
  int sent_ = 0;
};

}  // namespace sdk
