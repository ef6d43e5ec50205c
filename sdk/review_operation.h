#pragma once
// One store review operation (a request or a launch): the caller polls IsDone() from any thread;
// the error and the result are written before done is set, and are read after it.
#include <atomic>
#include <cstdint>

#include "sdk/review_error_code.h"

namespace sdk {

/// What a finished request hands to the launch.
struct ReviewInfo {
  std::uint64_t token = 0;  ///< 0: none
};

class ReviewOperation {
 public:
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  /// NoError while not done.
  ReviewErrorCode Error() const { return IsDone() ? error_ : ReviewErrorCode::NoError; }
  ReviewInfo GetResult() const { return IsDone() ? info_ : ReviewInfo{}; }

  /// Ends the operation once; later calls change nothing.
  void Finish(ReviewErrorCode error, ReviewInfo info = {}) {
    if (finished_.exchange(true)) return;
    error_ = error;
    info_ = info;
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> finished_{false};
  std::atomic<bool> done_{false};
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  ReviewInfo info_;
};

}  // namespace sdk
