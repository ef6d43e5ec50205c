/*
 * Builds a real scene around one cross-promotion button and checks which entries survive creation,
 * how they are ordered, and how draws, taps and focus changes act on the clip. The button tests go
 * through TileRig, which sets the process-wide settings, identifier and launcher first and then
 * creates the objects, so what the button logs and launches is captured instead of reaching the
 * system. The last test needs no scene: it reads the shipped list from the content directory and
 * checks that its entries would pass the button's rules.
 */
#include "services/cp_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "services/plenara_settings.h"

namespace Quorvel {
namespace {

constexpr const char* kThisGame = "com.orvikgames.ravelock";

// Without an id the store id is derived from the name: Entry("a", 1) targets com.example.a and
// plays promo/a.webm for 10 seconds. A given id replaces that whole identifier, which is how a
// test makes an entry that targets kThisGame.
VideoAndUrl Entry(std::string name, float weight, std::string id = "") {
  VideoAndUrl v;
  v.name = name;
  v.weight = weight;
  v.videoClip = engine::VideoClip{name, "promo/" + name + ".webm", 10};
  v.androidUrl = "https://store.example.com/apps/details?id=" + (id.empty() ? "com.example." + name : id);
  return v;
}

// A scene with the services' settings at info level, a button object holding a child button,
// and the URL launches recorded.
struct TileRig {
  // The settings, identifier and launcher are static and must be in place before the button is
  // made, since a launcher applies to buttons made after it is set.
  explicit TileRig(std::vector<VideoAndUrl> entries, std::uint64_t seed = 7) {
    auto settings = std::make_unique<PlenaraSettings>();
    settings->logLevel = LogLevel::Info;
    PlenaraSettings::SetInstance(std::move(settings));
    CPButton::SetApplicationIdentifier(kThisGame);
    // The lambda captures this rig, so the rig must stay where it was built and the destructor
    // must take the launcher back.
    CPButton::SetLauncher([this](const std::vector<std::string>& argv) {
      launches.push_back(argv);
      return engine::Success();
    });
    // The scope ends with the constructor, after the seed and the list have been assigned. The
    // tests count on the creation-time filtering having seen that list, so both must be set inside
    // the scope.
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& object = scene.CreateObject("Tile");
    clickable = &scene.CreateObject("Face", &object).AddComponent<engine::ui::Button>();
    button = &object.AddComponent<CPButton>();
    button->seed = seed;
    button->_videoList = CPVideoList{std::move(entries)};
    // A handle can tell that the object has gone, which the empty-list test needs; the raw
    // pointers button and clickable cannot.
    tile = object.Self();
  }
  ~TileRig() {
    CPButton::SetLauncher({});
    CPButton::SetApplicationIdentifier("");
    PlenaraSettings::SetInstance(nullptr);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const VideoAndUrl& v : button->_videoList->list) out.push_back(v.name);
    return out;
  }

  // Members are destroyed in reverse order, so the capture starts before the scene exists and
  // outlasts whatever the scene logs while it is torn down.
  engine::LogCapture log;
  engine::Scene scene;
  CPButton* button = nullptr;
  engine::ui::Button* clickable = nullptr;
  engine::Handle<engine::SceneObject> tile;
  std::vector<std::vector<std::string>> launches;
};

TEST(CPButton, WeightsThreeAndOneShowTheFirstThreeTimesInFour) {
  TileRig rig({Entry("a", 1), Entry("b", 3)}, 12345);
  ASSERT_EQ(rig.Names(), (std::vector<std::string>{"b", "a"}));  // heaviest first
  int first = 0;
  constexpr int kShuffles = 10000;
  for (int i = 0; i < kShuffles; ++i) {
    rig.button->ShuffleVideo();
    first += rig.button->_mediaIndex == 0 ? 1 : 0;
  }
  // Sorting puts b at index 0, and its share is 3 / (1 + 3) = 0.75, or about 7500 of 10000 draws.
  // The tolerance allows 200 either way, over four standard deviations (about 43 draws each), and
  // the fixed seed makes the outcome repeatable.
  EXPECT_NEAR(static_cast<double>(first) / kShuffles, 0.75, 0.02);
}

TEST(CPButton, EntriesItCannotShowOrThatTargetThisGameAreDroppedWithTheirWarnings) {
  auto noClip = Entry("noClip", 1);
  noClip.videoClip.reset();
  auto badClip = Entry("badClip", 1);
  // The clip is present but has no length, so this covers the validity check on the clip rather
  // than the missing-clip case.
  badClip.videoClip->durationSeconds = 0;
  auto noUrl = Entry("noUrl", 1);
  noUrl.androidUrl.clear();
  auto refused = Entry("refused", 1);
  // The address has the right scheme and host; the semicolon in its query is what the opener must
  // refuse.
  refused.androidUrl = "https://store.example.com/apps/details?id=x;rm";
  auto notWeb = Entry("notWeb", 1);
  notWeb.androidUrl = "market://details?id=com.example.notweb";
  TileRig rig({Entry("kept", 1), noClip, badClip, noUrl, refused, notWeb, Entry("negative", -1),
               Entry("nan", std::numeric_limits<float>::quiet_NaN()),
               Entry("infinite", std::numeric_limits<float>::infinity()), Entry("self", 2, kThisGame),
               Entry("zero", 0)});
  // A weight of zero is neither negative nor non-finite, so that entry stays and sorts after the
  // one with weight 1.
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"kept", "zero"}));
  for (const char* name : {"noClip", "badClip", "noUrl", "refused", "notWeb", "negative", "nan", "infinite"}) {
    EXPECT_TRUE(rig.log.Contains(std::string("[PLENARA][WARN] Removing ") + name +
                                 " because it does not contain store url or video"))
        << name;
  }
  EXPECT_TRUE(rig.log.Contains("[PLENARA][WARN] Removing self because it is targeting this game"));
  EXPECT_TRUE(rig.tile.Get());
}

// Equal weights need a stable sort: 1.5 and 1.2 come first, then a, c and e in the order given. A
// comparison that rounded or used a wide tolerance would tie d with the ones and leave it after a
// and c.
TEST(CPButton, EqualWeightsKeepTheirOrderAndCloseOnesAreNotEqual) {
  TileRig rig({Entry("a", 1), Entry("b", 1.5f), Entry("c", 1), Entry("d", 1.2f), Entry("e", 1)});
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST(CPButton, AnEmptyListLogsAndTheTileGoes) {
  TileRig rig({Entry("self", 1, kThisGame)});
  EXPECT_TRUE(rig.log.Contains("[PLENARA][ERROR] No CP video and url found!"));
  // The error is logged during creation, while the object is only required to be gone once a frame
  // has run.
  rig.scene.Frame(1.0f / 60);
  EXPECT_FALSE(rig.tile.Get());
}

TEST(CPButton, AClickOpensTheShownGamesStorePage) {
  TileRig rig({Entry("a", 1), Entry("b", 1)});
  rig.clickable->Press();
  // With equal weights either entry may be on show, so the expected address is taken from Shown()
  // instead of being fixed. The program and the address must arrive as two separate arguments.
  const VideoAndUrl* shown = rig.button->Shown();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(rig.launches.size(), 1u);
  EXPECT_EQ(rig.launches[0], (std::vector<std::string>{"xdg-open", shown->androidUrl}));
}

TEST(CPButton, FocusLossStopsTheClipAndTheReturnShufflesAndPlays) {
  TileRig rig({Entry("a", 1), Entry("b", 1), Entry("c", 1)});
  rig.scene.Frame(0.5f);
  EXPECT_TRUE(rig.button->_vp->IsPlaying());
  rig.button->OnFocusChanged(false);
  EXPECT_FALSE(rig.button->_vp->IsPlaying());
  std::vector<int> shown;
  for (int i = 0; i < 20; ++i) {
    rig.button->OnFocusChanged(true);
    shown.push_back(rig.button->_mediaIndex);
    // Entry gives the clip the name of its entry, so equal names prove that the player was handed
    // the clip of the newly drawn index.
    EXPECT_EQ(rig.button->_vp->Clip()->name, rig.button->Shown()->name);
    rig.button->OnFocusChanged(false);
  }
  EXPECT_GT(std::count(shown.begin(), shown.end(), shown[0]), 0);
  // If the draw were made once and kept, all 20 values would equal the first one.
  EXPECT_LT(std::count(shown.begin(), shown.end(), shown[0]), 20);  // a new draw each time
  rig.button->OnFocusChanged(true);
  rig.scene.Frame(0.5f);
  rig.scene.Frame(1.0f);
  EXPECT_TRUE(rig.button->_vp->IsPlaying());
  // The two frames add up to 1.5 seconds, well inside the 10 second clip, so the player must still
  // be running and be past the first frame's half second.
  EXPECT_GT(rig.button->_vp->Time(), 0.5);
}

TEST(CPVideoList, TheShippedListReadsAndEveryEntryCanBeShown) {
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  ASSERT_TRUE(resources) << resources.ErrorMessage();
  auto list = CPVideoList::Load(*resources);
  ASSERT_TRUE(list) << list.ErrorMessage();
  ASSERT_GE(list->count(), 2u);
  ASSERT_LE(list->count(), 3u);
  for (const VideoAndUrl& v : list->list) {
    EXPECT_TRUE(engine::UrlOpener::CheckUrl(v.androidUrl)) << v.name;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(v.androidUrl.rfind("https://store.example.com/", 0), 0u) << v.name;
    ASSERT_TRUE(v.videoClip) << v.name;
    EXPECT_TRUE(v.videoClip->Check()) << v.name;
    EXPECT_TRUE(resources->Exists(v.poster)) << v.poster;
    EXPECT_TRUE(v.bundleID().has_value()) << v.name;
  }
  // A weight given as text and a misspelt field name must both fail the whole list; ignoring the
  // misspelling would leave an entry that has quietly lost its video.
  EXPECT_FALSE(CPVideoList::FromJson(nlohmann::json::parse(R"({"list": [{"weight": "heavy"}]})"), "x.json"));
  EXPECT_FALSE(CPVideoList::FromJson(nlohmann::json::parse(R"({"list": [{"vidoe": {}}]})"), "x.json"));
}

}  // namespace
}  // namespace Quorvel
