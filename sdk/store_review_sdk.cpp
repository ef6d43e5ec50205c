/*
 * Requests and launches become pending entries with a due time, and OnFrame resolves them once the
 * clock reaches it. A resolved request issues a token; a resolved launch either ends at once or
 * opens the dialog, and its operation then waits in `showing_` until CloseDialog. Calls set to
 * throw do so at once and queue nothing. The latest component created is the one that Instance
 * returns.
 */
#include "sdk/store_review_sdk.h"

#include <algorithm>
#include <stdexcept>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "sdk/store_review_dialog.h"

namespace sdk {
namespace {
StoreReviewSdk* gInstance = nullptr;
engine::ProgramLauncher gLauncher;
}  // namespace

void StoreReviewSdk::SetLauncher(engine::ProgramLauncher launcher) { gLauncher = std::move(launcher); }

// The launcher is taken here, so SetLauncher must come before the component is made.
StoreReviewSdk::StoreReviewSdk(StoreReviewSim settings, const std::filesystem::path& dataFolder)
    : sim(std::move(settings)),
      opener(gLauncher ? engine::UrlOpener(gLauncher) : engine::UrlOpener()),
      lines_(dataFolder, "store_review") {}

StoreReviewSdk* StoreReviewSdk::Instance() { return gInstance; }

void StoreReviewSdk::OnCreate() { gInstance = this; }

void StoreReviewSdk::OnDestroy() {
  // Nothing is left waiting on a store that has gone.
  for (Pending& p : pending_) p.operation->Finish(ReviewErrorCode::ServiceUnavailable);
  pending_.clear();
  if (showing_) showing_->Finish(ReviewErrorCode::ServiceUnavailable);
  showing_.reset();
  // A newer component may have taken the place already; only the current one clears it.
  if (gInstance == this) gInstance = nullptr;
}

double StoreReviewSdk::Now() const { return GetScene().GetClock().realTime; }

std::shared_ptr<ReviewOperation> StoreReviewSdk::RequestReviewFlow() {
  // Counted before the throw, so failed calls are included.
  ++requests_;
  if (sim.request.kind == ReviewStepSim::Kind::Throw) {
    lines_.Write({{"event", "request"}, {"result", "threw"}});
    throw std::runtime_error("store review: the request threw (simulated)");
  }
  auto operation = std::make_shared<ReviewOperation>();
  // The outcome is copied now; changing `sim` later does not affect a request already waiting.
  pending_.push_back({operation, Now() + sim.requestLatency, false, sim.request});
  return operation;
}

std::shared_ptr<ReviewOperation> StoreReviewSdk::LaunchReviewFlow(const ReviewInfo& info) {
  ++launches_;
  if (sim.launch.kind == ReviewStepSim::Kind::Throw) {
    lines_.Write({{"event", "launch"}, {"result", "threw"}});
    throw std::runtime_error("store review: the launch threw (simulated)");
  }
  auto operation = std::make_shared<ReviewOperation>();
  ReviewStepSim outcome = sim.launch;
  const auto known = std::find(tokens_.begin(), tokens_.end(), info.token);
  // Token 0 stands for none, as numbering starts at 1. A bad token does not fail at once: the
  // error arrives after the launch latency like any other outcome.
  if (info.token == 0 || known == tokens_.end()) {
    outcome = {ReviewStepSim::Kind::Error, ReviewErrorCode::InvalidRequest};
  } else {
    // Spent at the call, not when the launch resolves, so a second launch with the same token
    // fails even while the first is waiting.
    tokens_.erase(known);  // a token serves one launch
  }
  pending_.push_back({operation, Now() + sim.launchLatency, true, outcome});
  return operation;
}

void StoreReviewSdk::OnFrame() {
  const double now = Now();
  // Resolving may show the dialog, which adds nothing here; copy the due ones out first.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](const Pending& p) {
    if (p.dueAt > now) return false;
    due.push_back(p);
    return true;
  });
  for (Pending& p : due) Resolve(p);
}

void StoreReviewSdk::Resolve(Pending& p) {
  const char* step = p.launch ? "launch" : "request";
  if (p.outcome.kind == ReviewStepSim::Kind::Error) {
    lines_.Write({{"event", step}, {"result", std::string(ReviewErrorCodeName(p.outcome.error))}});
    p.operation->Finish(p.outcome.error);
    return;
  }
  if (!p.launch) {
    const std::uint64_t token = nextToken_++;
    // Recorded before Finish, so the token is already valid when the caller sees the result.
    tokens_.push_back(token);
    lines_.Write({{"event", "request"}, {"result", "ok"}});
    p.operation->Finish(ReviewErrorCode::NoError, {token});
    return;
  }
  // The quota is read when the launch falls due, not when it was called. A second launch must not
  // replace the operation of the dialog already open.
  if (sim.quotaReached || showing_) {
    // The store decides not to ask (again): the launch still reports success.
    lines_.Write({{"event", "launch"}, {"result", "ok"}, {"dialog", false}});
    p.operation->Finish(ReviewErrorCode::NoError);
    return;
  }
  ShowDialog(p.operation);
}

void StoreReviewSdk::ShowDialog(std::shared_ptr<ReviewOperation> operation) {
  showing_ = std::move(operation);
  ++dialogsShown_;
  engine::SceneObject& object = GetScene().CreateObject("StoreReviewDialog");
  // The launch ends only when the dialog closes, so a scene change must not take the dialog away.
  object.KeepAcrossScenes();
  object.AddComponent<StoreReviewDialog>();
  dialog_ = object.Self();
  lines_.Write({{"event", "dialog-shown"}});
  engine::LogInfo("store review: rating dialog shown");
}

void StoreReviewSdk::CloseDialog(int stars) {
  engine::SceneObject* dialog = dialog_.Get();
  // A second close in the same frame, such as Esc after a click, stops here because the handle is
  // cleared below.
  if (!dialog) return;
  stars = std::clamp(stars, 0, 5);
  // Closing without stars keeps an earlier rating.
  if (stars > 0) lastRating_ = stars;
  lines_.Write({{"event", "dialog-closed"}, {"stars", stars}});
  engine::LogInfo("store review: rating dialog closed", stars > 0 ? " with " + std::to_string(stars) + " stars" : "");
  GetScene().Destroy(*dialog);  // at the frame's end: this may run inside its own button's click
  // Cleared at once, so DialogShowing is false before the object is actually destroyed.
  dialog_ = {};
  if (showing_) {
    lines_.Write({{"event", "launch"}, {"result", "ok"}, {"dialog", true}});
    showing_->Finish(ReviewErrorCode::NoError);
  }
  showing_.reset();
}

void StoreReviewSdk::OpenStorePage() {
  // A failure to open is only logged; the line is still written and the dialog still closes.
  if (engine::Status opened = opener.Open(sim.storePage); !opened)
    engine::LogWarning("store review: store page not opened: ", opened.ErrorMessage());
  lines_.Write({{"event", "store-page"}, {"url", sim.storePage}});
  CloseDialog(0);
}

}  // namespace sdk
