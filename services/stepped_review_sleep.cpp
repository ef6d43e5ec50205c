#include "services/stepped_review_sleep.h"

#include <chrono>
#include <iterator>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "services/review.h"

namespace Quorvel {

void SteppedReviewSleep::OnCreate() {
  Review::SetSleep([this](std::chrono::milliseconds ms, std::stop_token stop) {
    Sleep(static_cast<double>(ms.count()) / 1000.0, stop);
  });
}

void SteppedReviewSleep::OnDestroy() {
  // Workers stop waiting for frames that will not come: they end with the quit.
  Review::Quit();
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  Review::SetSleep({});
}

void SteppedReviewSleep::OnFrame() { Advance(GetScene().GetClock().realDeltaTime); }

void SteppedReviewSleep::Sleep(double seconds, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  ++sleeps_;
  const double due = now_ + seconds;
  const auto at = asleep_.emplace(due, 0);
  wake_.notify_all();
  wake_.wait(lock, stop, [&] { return closed_ || now_ >= due; });
  asleep_.erase(at);
}

bool SteppedReviewSleep::Settled() const {
  const auto later = asleep_.upper_bound(now_);
  const auto waiting = static_cast<int>(std::distance(later, asleep_.end()));
  return waiting == Review::WaitingWorkers();
}

void SteppedReviewSleep::Advance(double seconds) {
  std::unique_lock lock(mutex_);
  now_ += seconds;
  wake_.notify_all();
  // A worker wakes, polls and sleeps again (or ends) at once; an ended one says nothing, so look
  // again every millisecond. The ten seconds only guard against a worker that hangs.
  for (int i = 0; i < 10000 && !Settled(); ++i) wake_.wait_for(lock, std::chrono::milliseconds(1));
  if (!Settled()) engine::LogWarning("review worker did not settle within 10 s");
}

int SteppedReviewSleep::Sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

}  // namespace Quorvel
