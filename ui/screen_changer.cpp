/*
 * Turns two typed fields and a switch into a window size. ChangeResolution parses, asks for the
 * display's size, limits the numbers and applies them, in that order, and stops at the first
 * failure, so the window is asked to change only when the earlier steps have succeeded. The
 * outcome goes both to the message label and to the returned status.
 */
#include "ui/screen_changer.h"

#include <algorithm>
#include <charconv>
#include <glm/common.hpp>
#include <string_view>

#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"
#include "engine/window_control.h"

namespace {

// The whole text as a whole number, as typed: no spaces, no sign but a leading minus.
engine::Result<int> ParseWhole(const engine::Handle<engine::ui::TextField>& field, std::string_view what) {
  const engine::ui::TextField* f = field.Get();
  // A field that is gone reads as empty text and so fails like one left blank.
  const std::string text = f ? f->GetText() : std::string();
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it can't use, so "800.5" yields 800 with `at` on the
  // dot; only a parse that reaches the end counts. A number too large for an int comes back as an
  // error.
  if (text.empty() || error != std::errc() || at != end)
    return engine::Fail(std::string(what) + " \"" + text + "\" is not a whole number");
  return value;
}

}  // namespace

void ScreenChanger::OnFirstFrame() {
  if (engine::ui::TextField* w = width.Get()) w->SetText(std::to_string(kMinWidth), false);
  if (engine::ui::TextField* h = height.Get()) h->SetText(std::to_string(kMinHeight), false);
}

engine::Status ScreenChanger::ChangeResolution() {
  const auto fail = [this](const std::string& why) -> engine::Error {
    Tell("Size not changed: " + why);
    return engine::Fail(why);
  };
  const engine::Result<int> w = ParseWhole(width, "width");
  if (!w) return fail(w.ErrorMessage());
  const engine::Result<int> h = ParseWhole(height, "height");
  if (!h) return fail(h.ErrorMessage());
  const engine::WindowControl& window = engine::WindowControl::Of(GetScene());
  const engine::Result<glm::ivec2> display = window.DisplaySize();
  if (!display) return fail(display.ErrorMessage());
  // The minimum is applied before the cap, so a smaller display wins: on one of 640 x 480 the
  // window gets 640 x 480.
  glm::ivec2 size{std::max(*w, kMinWidth), std::max(*h, kMinHeight)};
  // A display that cannot say its size (0) caps nothing.
  if (display->x > 0 && display->y > 0) size = glm::min(size, *display);
  const engine::ui::Switch* full = toggle.Get();
  // A missing switch counts as off.
  const bool fullScreen = full && full->IsOn();
  if (engine::Status applied = window.Apply(size, fullScreen); !applied) return fail(applied.ErrorMessage());
  Tell("Window " + std::to_string(size.x) + " x " + std::to_string(size.y) + (fullScreen ? ", full screen" : ""));
  return engine::Success();
}

void ScreenChanger::Tell(const std::string& text) const {
  if (engine::ui::Label* m = message.Get()) m->SetText(text);
}
