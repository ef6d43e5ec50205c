#pragma once
// A one-line text input. A click gives it the keyboard; typed text goes in at the end (the
// window forwards typed text and editing keys through the root), Enter or a click elsewhere
// ends the edit.
#include <string>
#include <string_view>

#include "engine/graphics/color.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/control.h"

namespace engine::ui {

enum class TextContent { Any, Integer, Decimal };

class TextField : public Control {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  ///< code points; 0: no limit
  TextContent content = TextContent::Any;
  Callbacks<const std::string&> onValueChanged;
  Callbacks<const std::string&> onEndEdit;
  float fontSize = 32;
  Color boxColor{0.08f, 0.09f, 0.12f, 1};
  Color textColor = colors::White;
  Color placeholderColor{0.6f, 0.62f, 0.68f, 1};

  const std::string& GetText() const { return text; }
  /// Replaces the text as it is (no filter); the callbacks run when it changes and `notify` is set.
  void SetText(std::string t, bool notify = true);
  /// Adds typed UTF-8 text at the end, keeping only what the content type and limit allow.
  void Insert(std::string_view typed);
  /// Removes the last code point.
  void Backspace();
  bool IsEditing() const { return editing_; }
  void BeginEdit() { editing_ = true; }
  /// Ends the edit and runs onEndEdit; nothing when not editing.
  void EndEdit();

  void Activate(int) override { BeginEdit(); }
  void OnDisable() override { editing_ = false; }

 private:
  bool editing_ = false;
};

}  // namespace engine::ui
