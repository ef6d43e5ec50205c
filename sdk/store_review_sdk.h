#pragma once
// A stand-in for the store's in-app review interface. A request ends after its latency with a
// review token or a named error; a launch with that token waits its latency and then shows the
// rating dialog in the window (StoreReviewDialog), ending when the dialog closes; with the
// prompt quota used up it ends without showing anything. Either call can be set to throw. The
// operations end on the main thread (in OnFrame, on the real clock); callers poll them from any
// thread. Every step is a line in sdk/store_review.jsonl.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/platform/url_opener.h"
#include "engine/scene_object.h"
#include "sdk/line_writer.h"
#include "sdk/review_operation.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

class StoreReviewSdk : public engine::Component {
 public:
  StoreReviewSdk(StoreReviewSim sim, const std::filesystem::path& dataFolder);
  /// What opens the store page in components made from now on; empty: xdg-open.
  static void SetLauncher(engine::ProgramLauncher launcher);
  static StoreReviewSdk* Instance();

  /// Throws std::runtime_error when the request is set to throw.
  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  /// Throws std::runtime_error when the launch is set to throw. A token no request gave ends
  /// with InvalidRequest.
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

  bool DialogShowing() const { return static_cast<bool>(dialog_.Get()); }
  /// Closes the dialog: `stars` 1 to 5 rates, 0 is "Not now". Ends the launch with success.
  void CloseDialog(int stars);
  /// Opens the configured store page through the opener and closes the dialog.
  void OpenStorePage();

  int Requests() const { return requests_; }
  int Launches() const { return launches_; }
  int DialogsShown() const { return dialogsShown_; }
  /// The last rating given in the dialog, 0 for none.
  int LastRating() const { return lastRating_; }
  LineWriter& Lines() { return lines_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  StoreReviewSim sim;
  /// Opens the store page; tests and headless runs give it a launcher that only records.
  engine::UrlOpener opener;

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    double dueAt = 0;
    bool launch = false;
    ReviewStepSim outcome;
  };
  double Now() const;
  void Resolve(Pending& p);
  void ShowDialog(std::shared_ptr<ReviewOperation> operation);

  LineWriter lines_;
  std::vector<Pending> pending_;
  std::vector<std::uint64_t> tokens_;
  std::uint64_t nextToken_ = 1;
  std::shared_ptr<ReviewOperation> showing_;
  engine::Handle<engine::SceneObject> dialog_;
  int requests_ = 0, launches_ = 0, dialogsShown_ = 0, lastRating_ = 0;
};

}  // namespace sdk
