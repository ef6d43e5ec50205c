/*
 * Asks the store for a review in two steps, request then launch, each an operation polled until it
 * is done. ShowReview polls on worker threads and queues each following step to the main thread,
 * from Request through AfterRequest to AfterLaunch; PrepareAndDisplay does the same as a
 * coroutine, without workers. The _isWorking flag keeps RequestReview from starting a second flow
 * while one is under way.
 */
#include "services/review.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "sdk/store_review_sdk.h"
#include "services/main_thread_dispatcher.h"
#include "services/plenara_logger.h"

namespace Quorvel {

using sdk::ReviewErrorCode;
using sdk::ReviewOperation;

namespace {

// A polling thread and the flag it sets as its last act; the flag is shared so that thread and
// list can both hold it.
struct Worker {
  std::jthread thread;
  std::shared_ptr<std::atomic<bool>> finished;
};

std::mutex gMutex;  // guards the sleep and the workers; the main thread alone starts workers
Review::Sleep gSleep;
std::vector<Worker> gWorkers;

// Returns a copy, so a wait keeps the sleep it started with and SetSleep affects later waits.
Review::Sleep CurrentSleep() {
  std::lock_guard lock(gMutex);
  if (gSleep) return gSleep;
  // Wakes early when the worker is told to stop, so a quit does not wait out the interval.
  return [](std::chrono::milliseconds ms, std::stop_token stop) {
    std::mutex m;
    std::condition_variable_any wake;
    std::unique_lock lock(m);
    // The predicate stays false, so a spurious wake does not cut the sleep short.
    wake.wait_for(lock, stop, ms, [] { return false; });
  };
}

sdk::StoreReviewSdk* ReviewManager() { return sdk::StoreReviewSdk::Instance(); }

}  // namespace

// The steps of ShowReview. Every path out of the flow clears the working flag.
struct ReviewFlow {
  static void End() { Review::_isWorking = false; }

  // PrepareAndDisplay passes false for `holdsFlag`: it never set the flag, and clearing it would
  // free a ShowReview flow still under way.
  static void Failed(const char* step, const std::exception* e, bool holdsFlag) {
    PlenaraLogger::Error("Review flow failed while ", step, e ? std::string(": ") + e->what() : std::string());
    if (holdsFlag) End();
  }

  // Runs a main-thread step; what it throws ends the flow (and frees it, when it holds the flag).
  template <typename Step>
  static void Guarded(const char* name, Step step, bool holdsFlag = true) {
    try {
      step();
    } catch (const std::exception& e) {
      Failed(name, &e, holdsFlag);
    } catch (...) {
      Failed(name, nullptr, holdsFlag);
    }
  }

  static void Wait(std::shared_ptr<ReviewOperation> operation, const char* message,
                   void (*then)(std::shared_ptr<ReviewOperation>)) {
    Review::Sleep sleep = CurrentSleep();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([operation, message, then, sleep, finished](std::stop_token stop) {
      bool done = false;
      try {
        // IsDone is asked first, so an operation that has already finished goes on without a
        // sleep, even when a stop was requested.
        while (!(done = operation->IsDone()) && !stop.stop_requested()) {
          PlenaraLogger::Info(message);
          sleep(Review::kPollInterval, stop);
        }
      } catch (...) {
        done = false;  // a sleep that throws ends the wait like a quit
      }
      // Once queued, the next step is responsible for the flag. If the queue refuses it, no later
      // step will run, so the worker clears the flag itself.
      if (done && !MainThreadDispatcher::Enqueue([operation, then] { then(operation); })) {
        PlenaraLogger::Error("Review flow dropped: no main-thread dispatcher");
        End();
      }
      if (!done) End();
      finished->store(true);
    });
    std::lock_guard lock(gMutex);
    // `finished` is stored last in the worker, so this join is brief even with the lock held.
    std::erase_if(gWorkers, [](const Worker& w) { return w.finished->load(); });  // joins the ended ones
    gWorkers.push_back({std::move(thread), finished});
  }

  static void Request() {
    sdk::StoreReviewSdk* manager = ReviewManager();
    if (!manager) {
      PlenaraLogger::Error("Review: the store review interface is not available");
      End();
      return;
    }
    Wait(manager->RequestReviewFlow(), "Waiting for review flow operation to finish", &AfterRequest);
  }

  static void AfterRequest(std::shared_ptr<ReviewOperation> request) {
    // Needs its own guard: it runs from the dispatcher, outside the guard in ShowReview.
    Guarded("launching", [&] {
      if (request->Error() != ReviewErrorCode::NoError) {
        PlenaraLogger::Error(sdk::ReviewErrorCodeName(request->Error()));
        End();
        return;
      }
      sdk::StoreReviewSdk* manager = ReviewManager();
      if (!manager) {
        PlenaraLogger::Error("Review: the store review interface went away");
        End();
        return;
      }
      Wait(manager->LaunchReviewFlow(request->GetResult()), "Waiting for launch flow operation to finish",
           &AfterLaunch);
    });
  }

  static void AfterLaunch(std::shared_ptr<ReviewOperation> launch) {
    if (launch->Error() != ReviewErrorCode::NoError) PlenaraLogger::Error(sdk::ReviewErrorCodeName(launch->Error()));
    End();
  }
};

void Review::RequestReview() {
  if (_isWorking) {
    PlenaraLogger::Warn("Review is already working");
    return;
  }
  ShowReview();
}

void Review::ShowReview() {
  // Set before the guarded call, since Request may fail and clear it before returning.
  _isWorking = true;
  ReviewFlow::Guarded("requesting", &ReviewFlow::Request);
}

engine::Routine Review::PrepareAndDisplay() {
  std::shared_ptr<ReviewOperation> request, launch;
  ReviewFlow::Guarded(
      "requesting",
      [&] {
        if (sdk::StoreReviewSdk* manager = ReviewManager()) request = manager->RequestReviewFlow();
      },
      false);
  if (!request) co_return;
  // The raw pointer stays good because `request` lives in the coroutine frame throughout the wait.
  co_await engine::WaitUntil{[op = request.get()] { return op->IsDone(); }};
  if (request->Error() != ReviewErrorCode::NoError) {
    PlenaraLogger::Error(sdk::ReviewErrorCodeName(request->Error()));
    co_return;
  }
  ReviewFlow::Guarded(
      "launching",
      [&] {
        if (sdk::StoreReviewSdk* manager = ReviewManager()) launch = manager->LaunchReviewFlow(request->GetResult());
      },
      false);
  if (!launch) co_return;
  co_await engine::WaitUntil{[op = launch.get()] { return op->IsDone(); }};
  if (launch->Error() != ReviewErrorCode::NoError) PlenaraLogger::Error(sdk::ReviewErrorCodeName(launch->Error()));
}

int Review::WaitingWorkers() {
  std::lock_guard lock(gMutex);
  int n = 0;
  // Ended workers stay in the list until the next Wait or Quit, so they are left out of the count.
  for (const Worker& w : gWorkers) n += w.finished->load() ? 0 : 1;
  return n;
}

void Review::SetSleep(Sleep sleep) {
  std::lock_guard lock(gMutex);
  gSleep = std::move(sleep);
}

void Review::Quit() {
  std::vector<Worker> workers;
  {
    std::lock_guard lock(gMutex);
    // Taken out under the lock but joined outside it, so the joins do not block other users of the
    // mutex.
    workers.swap(gWorkers);
  }
  // All are told to stop before the first join, so their waits end together instead of one after
  // another.
  for (Worker& w : workers) w.thread.request_stop();
  workers.clear();  // joins
  _isWorking = false;
}

void Review::ResetForTests() {
  Quit();
  SetSleep({});
}

}  // namespace Quorvel
