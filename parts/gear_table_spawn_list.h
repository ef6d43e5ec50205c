#pragma once
// One spawn-list asset of the gear table: the part levels of the gears a fill may bring, one list
// per gear. Authored in content/remote/<key>.json in the format of the remote file that may one
// day replace it ("GearTable0tutorial", "GearTable1" ... "GearTable11"), so one parser reads both.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "remote/data_holder.h"

class GearTableSpawnList : public Pellion::DataHolder {
 public:
  /// Most parts one gear holds.
  static constexpr std::size_t kMaxPartsPerGear = 6;

  struct IntList {
    std::vector<std::int32_t> partsToSpawn;  ///< part levels in the order they take the part points
    friend bool operator==(const IntList&, const IntList&) = default;
  };

  GearTableSpawnList() = default;
  GearTableSpawnList(std::string remoteKey, std::vector<IntList> lists)
      : DataHolder(std::move(remoteKey)), spawnList(std::move(lists)) {}

  std::vector<IntList> spawnList;

  /// Takes the lists from the object's text; a text that yields no record changes nothing.
  void FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) override;
  void WriteData(Pellion::JsonTextWriter& out) const override;
};

/// The record a spawn list's remote JSON file holds: {"spawnList": [{"partsToSpawn": [0, 1]}, ...]}.
struct GearTableSpawnListSaveData {
  std::vector<GearTableSpawnList::IntList> spawnList;

  /// The record in a JSON object's text. Fails, with `source` first in the message, on bad JSON, a
  /// missing or empty "spawnList", a gear without parts or with more than six, and a part level
  /// that is negative or not a whole number. Other members are ignored.
  static engine::Result<GearTableSpawnListSaveData> Parse(std::string_view text, std::string_view source);
};
