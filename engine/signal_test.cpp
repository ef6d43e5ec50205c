/*
 * Checks the contract of Signal and its subscriptions by recording what the listeners do and
 * comparing it after each Emit. The first tests tie a subscription's life to a scope, to an owning
 * scene object and to the signal itself. The later ones change or destroy the signal from inside a
 * running listener, or emit again from there. The order of entries in the recorded vectors is part
 * of what is asserted.
 */
#include "engine/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace engine {
namespace {

// An empty component is enough here: the test needs something with an owner whose destruction can
// drop the subscription.
class Listener : public Component {};

TEST(Signal, ListenersRunInSubscriptionOrderAndScopedOnesEndWithTheirScope) {
  Signal<int> signal;
  std::vector<std::string> calls;
  ScopedSubscription a = signal.ConnectScoped([&](int v) { calls.push_back("a" + std::to_string(v)); });
  {
    ScopedSubscription b = signal.ConnectScoped([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(b.IsConnected());
    signal.Emit(1);
  }
  // b went out of scope above, so only a hears the 2.
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  a.Disconnect();
  EXPECT_FALSE(a.IsConnected());
  EXPECT_FALSE(signal.HasListeners());
}

TEST(Signal, AListenerIsDroppedWithItsOwnerAndItsSubscriptionReadsEmpty) {
  Scene scene;
  SceneObject& object = scene.CreateObject("listener");
  Listener& listener = object.AddComponent<Listener>();
  Signal<> signal;
  int calls = 0;
  Subscription s = signal.Connect(&listener, [&] { ++calls; });
  signal.Emit();
  EXPECT_TRUE(s.IsConnected());

  scene.DestroyImmediate(object);
  EXPECT_FALSE(s.IsConnected());
  EXPECT_FALSE(signal.HasListeners());
  signal.Emit();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, SubscriptionsReadEmptyOnceTheSignalIsGone) {
  // Held by pointer so the signal can be destroyed while both subscriptions still exist.
  auto signal = std::make_unique<Signal<>>();
  ScopedSubscription scoped = signal->ConnectScoped([] {});
  Scene scene;
  Subscription owned = signal->Connect(&scene.CreateObject("o"), [] {});
  signal.reset();
  EXPECT_FALSE(scoped.IsConnected());
  EXPECT_FALSE(owned.IsConnected());
  scoped.Disconnect();  // harmless after the signal is gone
}

TEST(Signal, ConnectingAndDisconnectingDuringAnEmitIsSafe) {
  Signal<> signal;
  std::vector<std::string> calls;
  // All three exist before the first callback, which captures them by reference and reassigns or
  // disconnects them while it runs.
  ScopedSubscription late;
  ScopedSubscription self;
  ScopedSubscription second;
  self = signal.ConnectScoped([&] {
    calls.push_back("self");
    self.Disconnect();  // removes itself mid-emit
    // second is connected but has not had its turn, so dropping it here must keep it out of the
    // current emit too.
    second.Disconnect();
    late = signal.ConnectScoped([&] { calls.push_back("late"); });
  });
  second = signal.ConnectScoped([&] { calls.push_back("second"); });
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "the added one waits for the next emit";
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));
}

TEST(Signal, AListenerMayDestroyTheSignalsOwnerWhileItRuns) {
  auto signal = std::make_unique<Signal<int>>();
  int seen = 0;
  ScopedSubscription a = signal->ConnectScoped([&](int v) {
    seen += v;
    // Destroys the signal while its Emit is still on the stack; Emit must return without touching
    // it.
    signal.reset();
  });
  signal->Emit(3);
  EXPECT_EQ(seen, 3);
  EXPECT_FALSE(a.IsConnected());
}

TEST(Signal, NestedEmitsReachEveryListenerOnce) {
  Signal<int> signal;
  std::vector<int> seen;
  ScopedSubscription a = signal.ConnectScoped([&](int v) {
    seen.push_back(v);
    // The inner emit finishes before the outer one reaches b: a gives 1, then 2 and 20 from the
    // nested call, then b gives 10. The test on v stops the recursion.
    if (v == 1) signal.Emit(2);
  });
  ScopedSubscription b = signal.ConnectScoped([&](int v) { seen.push_back(10 * v); });
  signal.Emit(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));
}

}  // namespace
}  // namespace engine
