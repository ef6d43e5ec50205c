#pragma once
// The data of one part level: the money a part of that level adds to its gear's money round, and
// the level's icon. Authored in content/remote/GearPart<N>.json, in the format of the remote file
// that may one day replace it, so one parser reads both.
#include <string>
#include <string_view>

#include "engine/result.h"
#include "remote/data_holder.h"

/// The record a level's remote JSON file holds; members are the JSON member names.
struct GearPartSaveData {
  float moneyGainAmount = 0;
  float IncomeAdditive = 0;
  std::string sprite;  ///< resource path of the level's icon; empty for none

  /// The record in a JSON object's text. Members the record lacks are ignored; members it has keep
  /// a fresh record's value when the text lacks them. Fails on bad JSON, a non-object, a member of
  /// the wrong type or a money figure that is negative or not finite; `source` starts the message.
  static engine::Result<GearPartSaveData> Parse(std::string_view text, std::string_view source);
};

class GearPartData : public Pellion::DataHolder {
 public:
  GearPartData() = default;
  GearPartData(std::string remoteKey, const GearPartSaveData& authored);

  float moneyGainAmount = 0;
  float IncomeAdditive = 0;
  std::string sprite;

  /// Takes all three fields from the object's text; a text that yields no record changes nothing.
  void FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) override;
  void WriteData(Pellion::JsonTextWriter& out) const override;
};
