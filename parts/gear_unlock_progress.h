#pragma once
// How many sold gears each part level needs before the next one unlocks: entry L takes the part
// level from L to L + 1. Authored in content/remote/GearUnlockProgress.json in the format of the
// remote file that may one day replace it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "remote/data_holder.h"

class GearUnlockProgress : public Pellion::DataHolder {
 public:
  GearUnlockProgress() = default;
  GearUnlockProgress(std::string remoteKey, std::vector<std::int32_t> counts)
      : DataHolder(std::move(remoteKey)), requiredCountForUnlock(std::move(counts)) {}

  std::vector<std::int32_t> requiredCountForUnlock;

  /// Takes the counts from the object's text; a text that yields no record changes nothing.
  void FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) override;
  void WriteData(Pellion::JsonTextWriter& out) const override;
};

/// The record of the remote JSON file: {"requiredCountForUnlock": [3, 4, ...]}.
struct GearUnlockProgressSaveData {
  std::vector<std::int32_t> requiredCountForUnlock;

  /// The record in a JSON object's text. Fails, with `source` first in the message, on bad JSON or
  /// when "requiredCountForUnlock" is missing, empty, or holds anything but whole numbers of 1 or
  /// more (a count of 0 would make the bar's fill undefined). Other members are ignored.
  static engine::Result<GearUnlockProgressSaveData> Parse(std::string_view text, std::string_view source);
};
