// A plain player plays the game through the real input path for minutes of game time, and after
// every frame the board save on disk is the board on the screen: a crash at any moment restarts
// the game from the last completed move. The same play shows that the authored spawn lists and
// unlock counts let a new player's part level rise within minutes and keep rising.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>

#include "board/thrash_bin.h"
#include "core/cref_subscriber.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/root.h"
#include "parts/gear_part_manager.h"
#include "tests/persistence_game_run.h"

namespace {

using namespace persistence_test;

// Plays like a patient person: joins equal complete gears, sells when the board gets crowded,
// puts table gears beside gears that share their levels, refills an empty table, and throws a
// hopeless gear in the bin when nothing else is left.
class Player {
 public:
  explicit Player(GameRun& run) : run_(run) {}

  int joins = 0, sales = 0, placements = 0, trashed = 0, refills = 0, dismissed = 0;

  /// One move and the wait after it.
  void Move() {
    DismissPopUps();
    covered_.clear();
    for (const auto& h : run_.Board().GetPlacementPoints()) {
      if (engine::ui::IsPointerOverInterface(run_.scene, run_.Screen(h->ID()))) covered_.insert(h->ID());
    }
    if (Join()) return Wait(1.2f);
    if (FreePoints() <= 8 && Sellable()) return Sell();
    if (Place()) return Wait(1.2f);
    if (Sellable()) return Sell();
    // A nearly full board makes room before new gears come.
    if (Trash()) return Wait(0.6f);
    if (TableEmpty()) {
      run_.Level()->gearTable->spawnGearsOnTable->InvokeEvent();
      ++refills;
      return Wait(0.5f);
    }
    Wait(1);
  }

 private:
  // The points of a kind that a finger can reach: unlocked and not under the interface.
  std::vector<PlacementPoint*> Points(PlacementPointType type) const {
    std::vector<PlacementPoint*> out;
    for (const auto& h : run_.Board().GetPlacementPoints()) {
      PlacementPoint* p = h.Get();
      if (!p || p->GetPointType() != type || !p->IsPlaceable()) continue;
      if (covered_.contains(p->ID())) continue;
      out.push_back(p);
    }
    return out;
  }
  static Gear* GearOn(const PlacementPoint* p) { return p ? LiveGear(p->currentGear) : nullptr; }
  int FreePoints() const {
    int n = 0;
    for (const PlacementPoint* p : Points(PlacementPointType::normal)) n += p->IsFull() ? 0 : 1;
    return n;
  }
  // The sell-all takes every complete gear standing on the board, under the interface or not.
  bool Sellable() const {
    for (const auto& h : run_.Board().GetPlacementPoints()) {
      const Gear* g = GearOn(h.Get());
      if (g && h->GetPointType() == PlacementPointType::normal && g->IsComplete() && g->StandsOnPoint()) return true;
    }
    return false;
  }
  bool TableEmpty() const {
    for (const PlacementPoint* p : Points(PlacementPointType::table)) {
      if (p->IsFull()) return false;
    }
    return true;
  }
  void Wait(float seconds) { run_.Seconds(seconds); }

  // A pop-up over the board (the unlock pop-up, say) is closed with its button, as a person would.
  void DismissPopUps() {
    for (int tries = 0; tries < 3; ++tries) {
      const std::vector<engine::ui::LayoutItem> items = engine::ui::LayoutInterface(run_.scene);
      const engine::SceneObject* popUp = nullptr;
      for (const auto& h : run_.Board().GetPlacementPoints()) {
        const engine::ui::PointerHit hit = engine::ui::FindPointerHit(items, run_.Screen(h->ID()));
        for (const engine::SceneObject* o = hit.object; o && !popUp; o = o->Parent()) {
          const std::string& name = o->Name();
          if (name.size() >= 5 && (name.ends_with("Popup") || name.ends_with("PopUp"))) popUp = o;
        }
        if (popUp) break;
      }
      if (!popUp) return;
      const engine::ui::LayoutItem* button = nullptr;
      for (const engine::ui::LayoutItem& item : items) {
        bool inside = false;
        for (const engine::SceneObject* o = item.object; o && !inside; o = o->Parent()) inside = o == popUp;
        if (inside && item.interactable && engine::ui::ClickableControl(*item.object)) button = &item;
      }
      if (!button) return;
      run_.Down(button->rect.Center());
      run_.Up();
      Wait(0.5f);
      ++dismissed;
    }
  }

  bool Join() {
    std::map<int, int> byLevel;  // level -> point id of a complete gear
    for (const PlacementPoint* p : Points(PlacementPointType::normal)) {
      const Gear* g = GearOn(p);
      if (!g || !g->IsComplete() || !g->StandsOnPoint()) continue;
      const int level = g->PartLevels().front();
      if (level + 1 >= CurrentPartLevelCount()) continue;
      if (auto it = byLevel.find(level); it != byLevel.end()) {
        run_.DragGear(p->ID(), it->second);
        ++joins;
        return true;
      }
      byLevel[level] = p->ID();
    }
    return false;
  }
  void Sell() {
    sales += static_cast<int>(run_.SellAll().size());
    Wait(0.8f);
  }
  bool Place() {
    for (const PlacementPoint* from : Points(PlacementPointType::table)) {
      const Gear* g = GearOn(from);
      if (!g || !g->StandsOnPoint()) continue;
      const std::vector<std::int32_t> mine = g->PartLevels();
      const std::set<int> levels(mine.begin(), mine.end());
      PlacementPoint* best = nullptr;
      int bestScore = -1000;
      for (PlacementPoint* to : Points(PlacementPointType::normal)) {
        if (to->IsFull()) continue;
        int score = 0;
        for (const auto& n : to->GetNeigbors()) {
          const Gear* other = GearOn(n.Get());
          if (!other || other->IsComplete() || n->GetPointType() != PlacementPointType::normal) continue;
          int shared = 0;
          for (std::int32_t l : other->PartLevels()) shared += levels.contains(l) ? 1 : 0;
          score += shared > 0 ? 10 * shared : -3;
        }
        if (score > bestScore) {
          bestScore = score;
          best = to;
        }
      }
      if (!best) return false;
      run_.DragGear(from->ID(), best->ID());
      ++placements;
      return true;
    }
    return false;
  }
  bool Trash() {
    ThrashBin* bin = run_.scene.FindComponent<ThrashBin>();
    if (!bin || FreePoints() > 2) return false;
    const PlacementPoint* worst = nullptr;
    for (const PlacementPoint* p : Points(PlacementPointType::normal)) {
      const Gear* g = GearOn(p);
      if (g && !g->IsComplete() && (!worst || g->PartCount() < GearOn(worst)->PartCount())) worst = p;
    }
    if (!worst) return false;
    run_.Lift(worst->ID());
    run_.MoveTo(run_.ScreenAt(bin->point->Object().Position()) + glm::vec2(0, DragHandler::kRaisePixels));
    run_.Up();
    ++trashed;
    return true;
  }

  GameRun& run_;
  std::set<int> covered_;  // points under the interface at this move
};

// A fresh folder in memory when the machine has one: the play writes the save a few thousand
// times, and what is tested here is what the file holds, not how fast the disk syncs.
class PlayFolder {
 public:
  PlayFolder() {
    const fs::path shm = "/dev/shm";
    std::string pattern = ((fs::is_directory(shm) ? shm : fs::temp_directory_path()) / "ravelock-play-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PlayFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

TEST(PlayedBoard, TheSaveOnDiskIsTheBoardAfterEveryFrameAndThePartLevelKeepsRising) {
  PlayFolder data;
  ASSERT_FALSE(data.Path().empty());
  BoardLevels left;
  {
    GameRun run(data.Path(), 7);
    ASSERT_TRUE(run.Ok());
    StarsReachTheBar bar(run.scene);
    bool lost = false;
    Orvik::Cref::CrefEvent* lose = run.content->brain->Find<Orvik::Cref::CrefEvent>("loseEvent");
    ASSERT_NE(lose, nullptr);
    lose->AddEvent(Orvik::Cref::CrefSubscriber::Make(&lost, 0, [&lost] { lost = true; }));

    int frames = 0, mismatches = 0;
    float firstRise = -1;
    run.afterFrame = [&] {
      ++frames;
      const auto saved = run.SavedRecords(data.Path());
      const auto live = run.LiveRecords();
      if (saved != live && ++mismatches <= 3) {
        ADD_FAILURE() << "frame " << frames << ": the save on disk is not the board";
      }
      if (firstRise < 0 && run.Progress().GetGearPartLevel() > 0) firstRise = run.scene.GetClock().time;
    };

    Player player(run);
    constexpr float kMinutes = 5;
    while (run.scene.GetClock().time < kMinutes * 60 && !lost) player.Move();
    run.afterFrame = nullptr;
    lose->RemoveEvent(Orvik::Cref::CrefSubscriber::Make(&lost, 0, [] {}));

    const int level = run.Progress().GetGearPartLevel();
    std::printf(
        "played %.0f s: part level %d (first rise at %.0f s), %d joins, %d sold (%d stars), %d placed, %d refills, "
        "%d trashed, %d pop-ups closed, %d board saves written, %s\n",
        run.scene.GetClock().time, level, firstRise, player.joins, player.sales, bar.stars, player.placements,
        player.refills, player.trashed, player.dismissed, run.Save().FileWrites(), lost ? "lost" : "not lost");
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(lost);
    EXPECT_GE(firstRise, 0);
    EXPECT_LE(firstRise, 180) << "the first part-level rise comes within a few minutes";
    EXPECT_GE(level, 3) << "and the levels keep opening up";
    EXPECT_EQ(bar.stars, player.sales);
    run.Drag().ReturnDraggedGear();
    left = run.BoardGears();
  }
  GameRun next(data.Path());
  EXPECT_EQ(next.BoardGears(), left) << "the board the player left is the board of the next start";
}

}  // namespace
