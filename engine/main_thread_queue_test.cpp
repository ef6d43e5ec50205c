/*
 * Checks the queue with eight concurrent producers and with an action that enqueues another, by
 * counting runs and comparing thread ids.
 */
#include "engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(MainThreadQueue, ManyThreadsEachActionRunsOnceOnTheMainThread) {
  MainThreadQueue queue;
  constexpr int kThreads = 8, kPerThread = 10000;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> runs(kThreads * kPerThread, 0);
  std::atomic<int> offMain{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Each index is unique: t = 2, i = 5 gives 20005, so a count other than 1 exposes a lost
        // or repeated action.
        queue.Enqueue([&, index = t * kPerThread + i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ++runs[index];
        });
      }
    });
  }
  // Drain while the producers run, as the frame loop would.
  std::thread joiner([&] {
    // Joining on a separate thread leaves this one free to drain meanwhile.
    for (auto& th : threads) th.join();
    done = true;
  });
  std::size_t total = 0;
  while (!done) total += queue.Drain();
  joiner.join();
  // Picks up actions queued between the loop's last drain and done turning true.
  total += queue.Drain();
  EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(offMain.load(), 0);
  for (int r : runs) ASSERT_EQ(r, 1);
}

TEST(MainThreadQueue, WorkQueuedDuringADrainWaitsForTheNext) {
  MainThreadQueue queue;
  int second = 0;
  // The inner action lands in queue_ while running_ is being iterated.
  queue.Enqueue([&] { queue.Enqueue([&] { ++second; }); });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace engine
