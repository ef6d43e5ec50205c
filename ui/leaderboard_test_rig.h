/*
 * Prepares stored values and a wired panel for a test, and turns the resulting rows into plain
 * text to compare. The constructor points the data path at the scratch folder first, then loads
 * the two settings, and builds the panel last, because building already generates the scores.
 * Scores and name lists are class-wide, so a new rig replaces the scores of the one before it.
 */
#pragma once
// A leaderboard on a 1000 x 1000 screen with a straight score curve (rank 0: 1,000,000,000,
// falling evenly), the content's name lists and its five values in a scratch data folder; rows
// read back as text. Header-only so only tests include it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_test_scene.h"
#include "ui/leaderboard_content.h"
#include "ui/leaderboard_controller.h"
#include "ui/leaderboard_data.h"
#include "ui/leaderboard_panel_builder.h"

namespace leaderboard_test {

using namespace Orvik::UI::Leaderboard;
using Orvik::Cref::CrefINT;

struct RowView {
  std::string rank, score, name;
  // True only if the row has backgrounds and each of them is opaque white.
  bool white = false;
};

inline LeaderboardContent StraightContent() {
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  EXPECT_TRUE(resources.Ok());
  auto loaded = LoadLeaderboardContent(*resources);
  EXPECT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
  LeaderboardContent content = loaded ? *loaded : LeaderboardContent{};
  // Slopes equal to the fall between the keys make the pieces straight: time 0.25 gives 0.75, or
  // 750,000,000 with the default clamp value. The slide curve likewise returns its time unchanged,
  // so stages of the slide can be worked out from the seconds.
  content.ScoreCurve.keys = {{0, 1, -1, -1}, {1, 0, -1, -1}};
  content.slideAnim.keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};
  return content;
}

struct Rig {
  engine::ScratchFolder data;
  engine::ui::UiTestScene ui;
  CrefINT users{"nuberOfUser", 1000};
  CrefINT clampValue{"maxScoreClampValue", 1'000'000'000};
  CrefINT best{"playerMaxLevelScore", 0};
  CrefINT level{"playerInLevelScore", 0};
  CrefINT total{"playerTotalScore", 0};
  LeaderboardController* board = nullptr;

  explicit Rig(std::int32_t size, std::int32_t clamp = 1'000'000'000) {
    engine::SetPersistentDataPath(data.Path().string());
    // Set before Init, which finds nothing saved in the fresh folder and so takes the default.
    users.SetDefaultValue(size);
    users.Init();
    clampValue.SetDefaultValue(clamp);
    clampValue.Init();
    board = &BuildLeaderboardPanel(ui.scene, &ui.rootObject, StraightContent(),
                                   {&users, &clampValue, &best, &level, &total});
  }

  const std::vector<std::int32_t>& Scores() const { return Data::scores; }

  /// Sets the stored total and the level score, then reveals.
  void Reveal(std::int64_t stored, std::int32_t levelScore) {
    // The 64-bit parameter saves the tests a cast; the amount itself has to fit 32 bits.
    total.SetValue(static_cast<std::int32_t>(stored));
    level.SetValue(levelScore);
    board->Reveal();
  }

  std::vector<RowView> Rows() const {
    std::vector<RowView> out;
    for (const auto& handle : board->_userspool) {
      const LeaderBoardUser* row = handle.Get();
      if (!row) {
        // A dead row is kept as an entry of its own, so a pool with stale handles fails the
        // comparison instead of looking shorter.
        out.push_back({"<destroyed>", "", "", false});
        continue;
      }
      RowView v;
      if (row->ID) v.rank = row->ID->GetText();
      if (row->Score) v.score = row->Score->GetText();
      if (row->Name) v.name = row->Name->GetText();
      v.white = !row->backGrounds.empty();
      for (const auto& image : row->backGrounds) {
        const engine::Color c = image ? image->GetColor() : engine::Color{};
        v.white = v.white && image && c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1;
      }
      out.push_back(v);
    }
    return out;
  }

  /// Live objects named `name` in the scene.
  int Live(const std::string& name) const {
    int n = 0;
    // The scene's list can still hold objects that are no longer alive, so each one is asked; the
    // condition adds 0 or 1.
    for (const auto& o : ui.scene.Objects()) n += o->IsAlive() && o->Name() == name;
    return n;
  }
};

// Searches the lists of all keys, since a row may show a name from any of them.
inline bool IsNick(const std::string& name) {
  for (const NickList& list : Data::allNicks) {
    for (const std::string& n : list.names) {
      if (n == name) return true;
    }
  }
  return false;
}

}  // namespace leaderboard_test
