#pragma once
// An upgrade card's price table and maximum, authored in content/remote/<key>.json in the format of
// the remote file that may one day replace it ("Upgrade_Add", "Upgrade_Income"), so one parser
// reads both.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "remote/data_holder.h"

class SO_Upgrade : public Pellion::DataHolder {
 public:
  SO_Upgrade() = default;
  explicit SO_Upgrade(std::string remoteKey) : DataHolder(std::move(remoteKey)) {}

  /// Entry L: the price of going from card level L to L + 1.
  std::vector<std::uint64_t> costList;
  /// The card's highest level; 0 for none.
  std::int32_t cardMaxLevel = 0;
  /// Entry r: the level from which the card shows "Max" while the route value is r; may be empty.
  std::vector<std::int32_t> maxLevelPerRoute;

  /// Takes the table from the object's text; a text that yields no record changes nothing.
  void FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) override;
  void WriteData(Pellion::JsonTextWriter& out) const override;
};

/// The record an upgrade table's JSON holds:
/// {"costList": [0, 25, ...], "cardMaxLevel": 10, "maxLevelPerRoute": [5, 10]}.
struct SO_UpgradeSaveData {
  std::vector<std::uint64_t> costList;
  std::int32_t cardMaxLevel = 0;
  std::optional<std::vector<std::int32_t>> maxLevelPerRoute;

  /// The record in a JSON object's text. Fails, with `source` first in the message, on bad JSON, a
  /// missing "costList" or one holding anything but whole numbers from 0, a "cardMaxLevel" that is
  /// missing, negative or not a whole number, and a "maxLevelPerRoute" that is not a list of whole
  /// numbers. Other members are ignored.
  static engine::Result<SO_UpgradeSaveData> Parse(std::string_view text, std::string_view source);
};
