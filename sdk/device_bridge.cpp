/*
 * Stands in for the phone's runtime by reading preferences from the data folder and passing static
 * calls on to AlderbankAds. Wrong names surface as exceptions, wrong preference kinds as a warning
 * and the fallback. Boxed integers and classes share one count of live objects, which rises on
 * construction and falls on the first Dispose.
 */
#include "sdk/device_bridge.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "sdk/alderbank_ads.h"

namespace sdk {
namespace {

// engine::Preferences gives the fallback for a key of another kind; two different fallbacks
// tell such a key from one that holds the fallback itself.
constexpr std::int32_t kProbeA = 0x5a5a5a5a, kProbeB = -0x5a5a5a5b;

int gLiveObjects = 0;  // bridge objects made and not yet released

void WarnWrongKind(std::string_view key, const char* wanted) {
  engine::LogWarning("preference \"", key, "\" is not ", wanted, "; read as absent");
}

}  // namespace

std::int32_t SharedPreferences::getInt(std::string_view key, std::int32_t fallback) const {
  // Absence is settled first, so the warning is kept for keys that exist with another kind.
  if (!prefs_.HasKey(key)) return fallback;
  const std::int32_t a = prefs_.GetInt(key, kProbeA);
  // A stored kProbeA comes back from both reads, differs from kProbeB on the second and is
  // returned. A key of another kind echoes each probe in turn and falls through to the warning.
  if (a != kProbeA || prefs_.GetInt(key, kProbeB) != kProbeB) return a;
  WarnWrongKind(key, "an integer");
  return fallback;
}

std::string SharedPreferences::getString(std::string_view key, std::string_view fallback) const {
  if (!prefs_.HasKey(key)) return std::string(fallback);
  const std::string a = prefs_.GetString(key, "a");
  // The same two-probe test: a stored "a" reads as "a" both times and is returned.
  if (a != "a" || prefs_.GetString(key, "b") != "b") return a;
  WarnWrongKind(key, "a string");
  return std::string(fallback);
}

JavaInteger::JavaInteger(std::int32_t value) : value_(value) { ++gLiveObjects; }

void JavaInteger::Dispose() {
  // The destructor calls Dispose again, so a second call must not lower the count twice.
  if (!live_) return;
  live_ = false;
  --gLiveObjects;
}

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
  if (name_ != AlderbankAds::kClassName) {
    live_ = false;
    throw std::runtime_error("java.lang.ClassNotFoundException: " + name_);
  }
  // Counted only once the name is accepted. A constructor that throws runs no destructor, so a
  // count raised earlier would never come down.
  ++gLiveObjects;
}

void JavaClass::CallStatic(std::string_view method, const JavaInteger& argument) {
  if (!live_) throw std::runtime_error("java class " + name_ + " is already released");
  if (method == "setHtmlInterstitialSkipOffset")
    AlderbankAds::setHtmlInterstitialSkipOffset(argument.intValue());
  else if (method == "setVideoInterstitialSkipOffset")
    AlderbankAds::setVideoInterstitialSkipOffset(argument.intValue());
  else
    throw std::runtime_error("java.lang.NoSuchMethodError: " + name_ + "." + std::string(method));
}

void JavaClass::Dispose() {
  if (!live_) return;
  live_ = false;
  --gLiveObjects;
}

int LiveBridgeObjects() { return gLiveObjects; }

Activity CurrentActivity() { return Activity{engine::PersistentDataPath()}; }

SharedPreferences GetDefaultSharedPreferences(const Activity& activity) {
  return SharedPreferences(
      engine::Preferences::Load(activity.dataFolder / std::string(engine::Preferences::kFileName)));
}

}  // namespace sdk
