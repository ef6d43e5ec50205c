/*
 * Drives the size changer through the debug panel, with clicks by name, against a fake window.
 * SizeRig builds the panel, installs the fake, queues a Tab press and steps one frame; a case then
 * types a size, clicks the button and checks what the fake recorded or what the message says. Each
 * case has a rig of its own, so no size or text carries over.
 */
#include "ui/screen_changer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"
#include "engine/window_control.h"
#include "ui/hack_ui_builder.h"
#include "ui/ui_hack_ui.h"

namespace {

using engine::ui::ClickByName;
using engine::ui::ClickResult;

struct Applied {
  glm::ivec2 size;
  bool fullScreen;
};

// The panel in a scene whose window is a fake of this display's size, recording what it is told.
struct SizeRig {
  explicit SizeRig(bool window = true) {
    hack = &BuildHackUI(scene, {3, {}});
    changer = hack->Object().GetComponent<ScreenChanger>();
    if (window)
      engine::WindowControl::Of(scene).Install({[this](glm::ivec2 size, bool full) {
                                                  // Writes through the captured `this`, so the rig
                                                  // must stay where it was built for as long as the
                                                  // scene may call back.
                                                  applied = Applied{size, full};
                                                },
                                                [] { return glm::ivec2(2560, 1440); }});
    engine::ui::SetScreenSize(scene, {540, 960});
    scene.GetInput().QueueKey(engine::keys::Tab, true);
    // This frame writes 800 and 600 into the fields; it has to run before Set, or it would
    // overwrite the typed text.
    scene.Step(1);
  }
  // The result tells only whether the click landed; whether the size changed is read from
  // `applied` or the message.
  ClickResult Set(const char* w, const char* h) {
    changer->width->SetText(w);
    changer->height->SetText(h);
    return ClickByName(scene, UI_HackUI::kChangeResolution);
  }

  engine::Scene scene;
  UI_HackUI* hack = nullptr;
  ScreenChanger* changer = nullptr;
  // Stays empty until the fake is told a size, so a refused change can be told from any applied
  // one.
  std::optional<Applied> applied;
};

TEST(ScreenChanger, ShowsTheLeastSizeOnItsFirstFrame) {
  SizeRig r;
  EXPECT_EQ(r.changer->width->GetText(), "800");
  EXPECT_EQ(r.changer->height->GetText(), "600");
}

TEST(ScreenChanger, SetsTheTypedSizeRaisedToTheLeastAndCappedAtTheDisplay) {
  // "-5" is a whole number, so it is raised to 800 and not refused, while 100000 a side is cut to
  // the fake display's 2560 x 1440.
  const struct {
    const char* w;
    const char* h;
    bool full;
    glm::ivec2 size;
  } cases[] = {
      {"640", "480", false, {800, 600}},         {"1920", "1080", false, {1920, 1080}},
      {"100000", "100000", false, {2560, 1440}}, {"-5", "700", false, {800, 700}},
      {"1920", "1080", true, {1920, 1080}},
  };
  for (const auto& c : cases) {
    SizeRig r;
    // The switch must be set before the size button is clicked, since the change reads it at that
    // moment.
    if (c.full) {
      ASSERT_EQ(ClickByName(r.scene, UI_HackUI::kFullScreen), ClickResult::Clicked);
    }
    ASSERT_EQ(r.Set(c.w, c.h), ClickResult::Clicked);
    ASSERT_TRUE(r.applied.has_value()) << c.w << " x " << c.h;
    EXPECT_EQ(r.applied->size, c.size) << c.w << " x " << c.h;
    EXPECT_EQ(r.applied->fullScreen, c.full) << c.w << " x " << c.h;
  }
}

TEST(ScreenChanger, TextThatIsNotAWholeNumberOrNoWindowChangesNothingAndSaysWhy) {
  // "99999999999" is all digits but doesn't fit an int, so it gets the same message as letters.
  // The last row's numbers are valid, which leaves the window as the only cause of failure.
  const struct {
    const char* w;
    const char* h;
    bool window;
    const char* says;
  } cases[] = {
      {"abc", "600", true, "width \"abc\" is not a whole number"},
      {"800", "", true, "height \"\" is not a whole number"},
      {"800.5", "600", true, "width \"800.5\" is not a whole number"},
      {"99999999999", "600", true, "width \"99999999999\" is not a whole number"},
      {"1024", "768", false, "no window"},
  };
  for (const auto& c : cases) {
    SizeRig r(c.window);
    ASSERT_EQ(r.Set(c.w, c.h), ClickResult::Clicked);
    EXPECT_FALSE(r.applied.has_value()) << c.w;
    const std::string shown = r.hack->message->GetText();
    // With position 0, rfind can match only at the very start, so this is a prefix test.
    EXPECT_EQ(shown.rfind("Size not changed: ", 0), 0u) << shown;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
  }
}

}  // namespace
