/*
 * Checks how tagged text is split into coloured runs, how LayoutText breaks and aligns such runs,
 * and how Label fits its font to a box. The layout tests put in a fixed-width measurer, so the
 * expected positions can be worked out by counting characters.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_measure.h"

namespace engine::ui {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // A refused opening tag pushes no colour, so in the "nope" case its closing tag is stray too and
  // the whole text stays one white run.
  const Case cases[] = {
      {"plain", {{"plain", kWhite}}},
      {"a <color=#ff0000>red</color> b", {{"a ", kWhite}, {"red", kRed}, {" b", kWhite}}},
      {"<color=red>r<color=#0f0>g</color>r</color>", {{"r", kRed}, {"g", kGreen}, {"r", kRed}}},
      {"<color=\"#ff0000\">q</color>", {{"q", kRed}}},
      {"<color=#ff0000>open to the end", {{"open to the end", kRed}}},
      {"stray </color> stays", {{"stray </color> stays", kWhite}}},
      {"<color=nope>x</color>", {{"<color=nope>x</color>", kWhite}}},
      {"<b>bold</b> <color=#ff000", {{"<b>bold</b> <color=#ff000", kWhite}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichText(c.text, kWhite), c.runs) << c.text;
  }
  EXPECT_EQ(StripRichText("a <color=#ff0000>red</color> b"), "a red b");
}

TEST(RichText, TagColoursFadeWithTheLabel) {
  const auto runs = ParseRichText("<color=#ff000080>x</color>", {1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 1u);
  // Hex 80 is 128 of 255, about 0.502, and the label's 0.5 halves it to about 0.251.
  EXPECT_NEAR(runs[0].color.a, 0.5f * 128 / 255, 1e-4f);
}

// Every character 10 units wide at size 10, so widths are easy to tell.
struct FixedWidth {
  TextMeasurer previous = SetTextMeasurer(
      [](std::string_view t, float size) { return glm::vec2(static_cast<float>(CountCodePoints(t)) * size, size); });
  // The measurer outlives the test, so the previous one is put back for the tests that follow.
  ~FixedWidth() { SetTextMeasurer(previous); }
};

TEST(TextLayout, WrapsAtSpacesAndAligns) {
  FixedWidth fixed;
  // No space stands before "cc", so it forms one word with the brackets although it belongs to
  // another run. That is why the second line has two pieces.
  const auto block = LayoutText({{"aa bb <>", kWhite}, {"cc", kRed}}, 10, 55, HorizontalAlign::Right);
  ASSERT_EQ(block.lines.size(), 2u);
  // "aa bb" is 50 wide and fits; "<>cc" goes to the next line, right-aligned in 55.
  EXPECT_EQ(block.lines[0].pieces.size(), 1u);
  EXPECT_EQ(block.lines[0].pieces[0].text, "aa bb");
  EXPECT_FLOAT_EQ(block.lines[0].pieces[0].x, 5);
  ASSERT_EQ(block.lines[1].pieces.size(), 2u);
  EXPECT_EQ(block.lines[1].pieces[0].text, "<>");
  EXPECT_EQ(block.lines[1].pieces[1].text, "cc");
  // The second line is 40 wide and starts at 55 - 40 = 15; "cc" follows 20 further on.
  EXPECT_FLOAT_EQ(block.lines[1].pieces[1].x, 35);
  EXPECT_FLOAT_EQ(block.lines[1].y, 10 * kLineSpacing);
  EXPECT_FLOAT_EQ(block.height, 10 * kLineSpacing + 10);
  // A line break always breaks; without a width nothing else does.
  EXPECT_EQ(LayoutText({{"one two\nthree", kWhite}}, 10, 0, HorizontalAlign::Left).lines.size(), 2u);
}

TEST(Label, AutoSizeShrinksTheFontUntilTheTextFits) {
  FixedWidth fixed;
  Label label("1000 K", 50);
  label.wrap = false;
  label.autoSize = true;
  label.minFontSize = 10;
  const TextBlock fits = label.Layout({150, 100});
  EXPECT_LE(fits.width, 150.01f);
  EXPECT_GT(fits.fontSize, 20);  // 6 characters in 150 units: about 25
  // Fitting 6 characters into 30 units would need size 5, so the minimum of 10 holds and the text
  // is wider than the box.
  const TextBlock floor = label.Layout({30, 100});
  EXPECT_FLOAT_EQ(floor.fontSize, 10);
  // Centred in the box both ways.
  label.autoSize = false;
  // Back at size 50, the text is 300 wide and 50 high.
  const TextBlock centred = label.Layout({400, 100});
  EXPECT_FLOAT_EQ(centred.lines[0].pieces[0].x, (400 - 300) / 2.0f);
  EXPECT_FLOAT_EQ(centred.lines[0].y, (100 - 50) / 2.0f);
}

}  // namespace
}  // namespace engine::ui
