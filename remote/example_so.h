#pragma once
// The sample pair of a data asset and the record its remote file holds.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "remote/data_holder.h"

namespace Pellion {

struct ExampleSaveData {
  std::int32_t variable = 0;
  std::vector<std::int32_t> variables;

  /// The record in a JSON object's text; nothing when the text is not such an object or a member
  /// has the wrong type. Members the record lacks are ignored.
  static std::optional<ExampleSaveData> Parse(std::string_view text);
};

class ExampleSO : public DataHolder {
 public:
  std::int32_t variable = 0;
  std::vector<std::int32_t> variables;

  void FetchData(const RemoteConfigObject& remoteConfigObject) override;
  void WriteData(JsonTextWriter& out) const override;
};

}  // namespace Pellion
