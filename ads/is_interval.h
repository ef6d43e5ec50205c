#pragma once
// The game's own interstitial interval: a data asset with its remote record. The remote text is a
// JSON object with one member, {"interval":45}; a text that is not such an object, or an interval
// that is no int32, changes nothing and is logged.
#include <cstdint>
#include <string_view>

#include "engine/platform/resources.h"
#include "engine/result.h"
#include "remote/data_holder.h"

namespace OrvikAds {

struct IS_IntervalSaveData {
  std::int32_t interval = 0;

  /// The record in `text`; an object without "interval" yields 0. Errors name `source` and why.
  static engine::Result<IS_IntervalSaveData> Parse(std::string_view text, std::string_view source);
};

class IS_Interval : public Pellion::DataHolder {
 public:
  static constexpr const char* kKey = "IS_Interval";
  /// Where the authored value is kept in the content.
  static constexpr const char* kResourcePath = "remote/IS_Interval.json";

  IS_Interval() : DataHolder(kKey) {}

  /// Seconds between the game's interstitials.
  std::int32_t interval = 30;

  /// Takes the interval from the record in the object's text; a bad text is logged and ignored.
  void FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) override;
  void WriteData(Pellion::JsonTextWriter& out) const override;

  /// The asset as authored in the content; a missing or bad file is logged and leaves 30.
  static IS_Interval Load(const engine::Resources& resources);

 private:
  void Apply(std::string_view text, std::string_view source);
};

}  // namespace OrvikAds
