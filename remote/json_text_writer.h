#pragma once
// Pretty-printed JSON text built member by member, for the data files the remote tables are made
// from. Floats are written in the shortest form that reads back to the same float, so an exported
// table feeds the game exactly the values it was made from.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace Pellion {

class JsonTextWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// The name of the next member; only inside an object.
  void Key(std::string_view name);
  void Int(std::int64_t value);
  /// An array of the values.
  void Ints(std::span<const std::int32_t> values);
  void UInt(std::uint64_t value);
  /// The shortest text that reads back to the same bits (-0 stays negative); not finite: an error.
  void Float(float value);
  /// Must be UTF-8: anything else is an error.
  void String(std::string_view value);

  /// The text (four-space indents, one member or element a line), or the first error.
  engine::Result<std::string> Text() const;

 private:
  struct Level {
    bool object = false;
    int count = 0;
  };
  void BeforeValue();
  void NewLine(std::size_t depth);
  void Open(char bracket, bool object);
  void Close(char bracket, bool object);
  void Raw(std::string_view text);
  void Quoted(std::string_view text);
  void SetError(std::string message);

  std::vector<Level> levels_;
  bool afterKey_ = false;
  std::string text_;
  std::string error_;
};

}  // namespace Pellion
