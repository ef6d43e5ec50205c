/*
 * Appends JSON to one string while a stack of open brackets records where the next piece belongs.
 * Values pass through BeforeValue, which places the comma, line break and indent, or nothing when
 * Key has just written the name. Misuse and values JSON cannot hold do not stop the writing:
 * SetError keeps the first message, and Text returns it in place of the result. Callers can thus
 * write a whole asset and check once at the end.
 */
#include "remote/json_text_writer.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Pellion {

void JsonTextWriter::NewLine(std::size_t depth) {
  text_ += '\n';
  text_.append(depth * 4, ' ');
}

void JsonTextWriter::BeforeValue() {
  // The value follows its name on the same line. Key has already counted the member, so counting
  // it here would add a stray comma.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) {
    if (!text_.empty()) SetError("more than one value at the top of the text");
    return;
  }
  Level& level = levels_.back();
  if (level.object) SetError("a value inside an object needs a member name first");
  // The first element sees a count of 0 and gets no comma; later ones do.
  if (level.count++ > 0) text_ += ',';
  NewLine(levels_.size());
}

void JsonTextWriter::Open(char bracket, bool object) {
  // Must come before the push: the bracket is itself an element of the enclosing level and is
  // indented at that depth.
  BeforeValue();
  text_ += bracket;
  levels_.push_back({.object = object});
}

void JsonTextWriter::Close(char bracket, bool object) {
  // Also refuses to close after a name that has no value yet.
  if (levels_.empty() || levels_.back().object != object || afterKey_) {
    SetError(std::string("a '") + bracket + "' that closes nothing open");
    return;
  }
  const bool empty = levels_.back().count == 0;
  // Popped before the line break so the bracket lines up with the line that opened it. An empty
  // level skips the break and stays "{}" or "[]".
  levels_.pop_back();
  if (!empty) NewLine(levels_.size());
  text_ += bracket;
}

void JsonTextWriter::BeginObject() { Open('{', true); }
void JsonTextWriter::EndObject() { Close('}', true); }
void JsonTextWriter::BeginArray() { Open('[', false); }
void JsonTextWriter::EndArray() { Close(']', false); }

void JsonTextWriter::Key(std::string_view name) {
  if (levels_.empty() || !levels_.back().object || afterKey_) {
    SetError("member name \"" + std::string(name) + "\" outside an object");
    return;
  }
  Level& level = levels_.back();
  if (level.count++ > 0) text_ += ',';
  NewLine(levels_.size());
  Quoted(name);
  text_ += ": ";
  afterKey_ = true;
}

void JsonTextWriter::Int(std::int64_t value) { Raw(std::to_string(value)); }
void JsonTextWriter::Ints(std::span<const std::int32_t> values) {
  BeginArray();
  for (std::int32_t v : values) Int(v);
  EndArray();
}

void JsonTextWriter::UInt(std::uint64_t value) { Raw(std::to_string(value)); }

void JsonTextWriter::Float(float value) {
  if (!std::isfinite(value)) {
    SetError("a number that is not finite has no JSON form");
    // A placeholder keeps the name and value pairing intact, so the calls that follow raise no
    // errors of their own.
    Raw("0");
    return;
  }
  // JSON readers take "-0" for the integer 0, which loses the sign.
  if (value == 0 && std::signbit(value)) return Raw("-0.0");
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  // JSON readers read a number as a double and narrow it. For a few floats (7.038531e-26) the
  // shortest float text lies so near a midpoint that the double narrows to the next float; the
  // double's own shortest text always comes back exact.
  double read = 0;
  std::from_chars(buf, end, read);
  if (static_cast<float>(read) != value) end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value)).ptr;
  Raw(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

void JsonTextWriter::String(std::string_view value) {
  BeforeValue();
  Quoted(value);
}

// Adds the text unescaped, so it is for finished number text; strings go through Quoted.
void JsonTextWriter::Raw(std::string_view text) {
  BeforeValue();
  text_ += text;
}

void JsonTextWriter::Quoted(std::string_view text) {
  try {
    // dump escapes quotes and control characters and throws on invalid UTF-8.
    text_ += nlohmann::json(std::string(text)).dump();
  } catch (const nlohmann::json::exception&) {
    SetError("a text that is not UTF-8");
    text_ += "\"\"";
  }
}

void JsonTextWriter::SetError(std::string message) {
  // Later errors are often consequences of the first, so the first one is kept.
  if (error_.empty()) error_ = std::move(message);
}

engine::Result<std::string> JsonTextWriter::Text() const {
  if (!error_.empty()) return engine::Fail(error_);
  if (!levels_.empty() || afterKey_) return engine::Fail("the JSON text is not finished");
  return text_;
}

}  // namespace Pellion
