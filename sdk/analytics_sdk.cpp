#include "sdk/analytics_sdk.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/platform/persistent_data.h"

namespace sdk {
namespace {

// Guards the instance, its counter and the order of its lines against senders on other threads.
std::recursive_mutex gMutex;
std::unique_ptr<AnalyticsSdk> gSdk;
std::atomic<int> gCount = 0;

// UTC with milliseconds: the wall clock, since the lines are read beside other logs.
std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];  // room for any year the type can hold
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
  return text;
}

}  // namespace

const std::string& AnalyticsSdk::RunId() {
  // An id, not a game choice: the start time and the process make it differ from run to run.
  static const std::string id = [] {
    const auto t = std::chrono::system_clock::now().time_since_epoch().count();
    std::uint64_t x = static_cast<std::uint64_t>(t) ^ (static_cast<std::uint64_t>(::getpid()) << 40);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(x));
    return std::string(text);
  }();
  return id;
}

AnalyticsSdk& AnalyticsSdk::Instance() {
  std::lock_guard lock(gMutex);
  const std::filesystem::path folder = engine::PersistentDataPath();
  if (!gSdk || gSdk->folder_ != folder) {
    gSdk.reset();  // its lines are written before the next file opens
    gSdk = std::make_unique<AnalyticsSdk>(folder);
    gSdk->folder_ = folder;
  }
  return *gSdk;
}

void AnalyticsSdk::WriteLine(nlohmann::json line) {
  line["run"] = RunId();
  line["seq"] = ++seq_;
  if (!initialized_) line["early"] = true;
  lines_.Write(line);
}

void AnalyticsSdk::NewDesignEvent(std::string_view eventName) { NewDesignEvent(eventName, std::nullopt, false); }

void AnalyticsSdk::NewDesignEvent(std::string_view eventName, const std::optional<EventFields>& fields,
                                  bool mergeFields) {
  nlohmann::json line = {{"time", Now()}, {"type", "design"}, {"name", std::string(eventName)}};
  if (fields) line["fields"] = *fields;
  line["merge"] = mergeFields;
  std::lock_guard lock(gMutex);
  ++gCount;
  Instance().WriteLine(std::move(line));
}

void AnalyticsSdk::Record(std::string_view type, std::string_view name) {
  nlohmann::json line = {{"time", Now()}, {"type", std::string(type)}, {"name", std::string(name)}};
  std::lock_guard lock(gMutex);
  Instance().WriteLine(std::move(line));
}

int AnalyticsSdk::DesignEventCount() { return gCount; }

}  // namespace sdk
