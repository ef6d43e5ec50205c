/*
 * Checks that a running Invoke keeps the list it started with, and that copies are independent.
 */
#include "engine/ui/callbacks.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::ui {
namespace {

TEST(Callbacks, ChangesMadeWhileRaisedTakeEffectFromTheNextInvoke) {
  Callbacks<int> list;
  std::string calls;
  // Filled in after the first callback is added, hence captured by reference.
  std::uint32_t second = 0;
  list.Add([&](int n) {
    calls += "a" + std::to_string(n);
    list.Remove(second);
    list.Add([&](int m) { calls += "c" + std::to_string(m); });
  });
  second = list.Add([&](int n) { calls += "b" + std::to_string(n); });
  list.Invoke(1);
  EXPECT_EQ(calls, "a1b1") << "the removed one still runs, the added one not yet";
  calls.clear();
  list.Invoke(2);
  EXPECT_EQ(calls, "a2c2");
  // The second Invoke found nothing to remove but added another c: a, c, c.
  EXPECT_EQ(list.Count(), 3u);

  Callbacks<int> copy = list;
  copy.Clear();
  EXPECT_EQ(list.Count(), 3u) << "a copy is a list of its own";
}

}  // namespace
}  // namespace engine::ui
