/*
 * Edits a field's text by whole UTF-8 code points. Insert and Backspace build a new string and
 * hand it to SetText, so the change callbacks run at most once per call, however many characters
 * were typed.
 */
#include "engine/ui/text_field.h"

#include "engine/ui/text_measure.h"

namespace engine::ui {
namespace {

// `current` includes the characters accepted earlier in the same call, so typing "1.2.3" into an
// empty Decimal field gives "1.23".
bool Allowed(TextContent content, const std::string& current, char c) {
  switch (content) {
    case TextContent::Any:
      return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    case TextContent::Integer:
      return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    case TextContent::Decimal:
      return (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
             (c == '.' && current.find('.') == std::string::npos);
  }
  return false;
}

}  // namespace

void TextField::SetText(std::string t, bool notify) {
  if (t == text) return;
  text = std::move(t);
  if (notify) onValueChanged.Invoke(text);
}

void TextField::Insert(std::string_view typed) {
  std::string next = text;
  int length = CountCodePoints(next);
  for (std::size_t i = 0; i < typed.size();) {
    // Take one whole code point at a time, so the limit never splits a character.
    const unsigned char lead = static_cast<unsigned char>(typed[i]);
    const std::size_t n = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
    const std::string_view cp = typed.substr(i, n);
    i += n;
    if (characterLimit > 0 && length >= characterLimit) break;
    // A refused character does not count toward the limit: with a limit of 2, "a12" typed into an
    // empty Integer field gives "12".
    if (cp.size() == 1 ? !Allowed(content, next, cp[0]) : content != TextContent::Any) continue;
    if (cp.size() != n || (n == 1 && lead >= 0x80)) continue;  // broken UTF-8
    next += cp;
    ++length;
  }
  SetText(std::move(next));
}

void TextField::Backspace() {
  if (text.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  SetText(text.substr(0, end));
}

void TextField::EndEdit() {
  if (!editing_) return;
  // Cleared before the callbacks run, so a callback that calls EndEdit again returns at once.
  editing_ = false;
  onEndEdit.Invoke(text);
}

}  // namespace engine::ui
