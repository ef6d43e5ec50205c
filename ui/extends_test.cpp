/*
 * Checks the shuffle and the position helpers of Extends against results that can be replayed or
 * worked out by hand. The shuffle tests pair a seeded call with a second generator of the same
 * seed, which pins the order of the list and the number of draws. The position test moves one
 * object under an offset parent, and its expectations build on the values that the calls before
 * them left.
 */
#include "ui/extends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/scene.h"

namespace Orvik::Genericsystems {
namespace {

TEST(Shuffle, SameSeedSameOrderAndAPermutation) {
  std::vector<int> a(50), b(50);
  std::iota(a.begin(), a.end(), 0);
  std::iota(b.begin(), b.end(), 0);
  // The seed overload has to match a fresh generator with that seed, so the two lists go through
  // different overloads.
  Extends::Shuffle(a, std::uint64_t{7});
  engine::Random random(7);
  Extends::Shuffle(b, random);
  EXPECT_EQ(a, b);

  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);

  // An ignored seed would pass the checks above but make c equal to a here.
  std::vector<int> c(50);
  std::iota(c.begin(), c.end(), 0);
  Extends::Shuffle(c, std::uint64_t{8});
  EXPECT_NE(a, c);
}

TEST(Shuffle, DrawsFromTheEndOneIndexPerStep) {
  // The draws in [0, n) for n = 4, 3, 2, replayed by hand.
  engine::Random replay(3);
  std::array<char, 4> expected{'a', 'b', 'c', 'd'};
  for (int n = 4; n > 1; --n) {
    const int k = replay.Range(0, n);
    // The drawn index trades places with the last open slot: n = 4 settles slot 3, n = 3 slot 2, n
    // = 2 slot 1, and slot 0 keeps what is left.
    std::swap(expected[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(n - 1)]);
  }
  std::array<char, 4> list{'a', 'b', 'c', 'd'};
  Extends::Shuffle(list, std::uint64_t{3});
  EXPECT_EQ(list, expected);
}

TEST(Shuffle, ShortListsStayAndDrawNothing) {
  engine::Random random(5);
  engine::Random untouched(5);
  std::vector<int> none;
  std::vector<int> one{42};
  Extends::Shuffle(none, random);
  Extends::Shuffle(one, random);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<int>{42});
  // Equal next values show that neither call advanced the generator.
  EXPECT_EQ(random.Next(), untouched.Next());
}

TEST(PositionHelpers, LocalAndWorldAxesUnderAMovedParent) {
  engine::Scene scene;
  engine::SceneObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({10, 20, 30});
  engine::SceneObject& t = scene.CreateObject("t", &parent);
  t.SetLocalPosition({1, 2, 3});

  Extends::SetLocalX(t, 5);
  Extends::AddLocalY(t, 1);
  Extends::SetLocalZ(t, -1);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 3, -1));
  Extends::AddLocalX(t, 1);
  Extends::SetLocalY(t, 0);
  Extends::AddLocalZ(t, 2);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(6, 0, 1));

  Extends::SetX(t, 0);  // world: the parent's offset comes off the local value
  Extends::AddY(t, 4);
  Extends::SetZ(t, 30);
  EXPECT_EQ(t.Position(), glm::vec3(0, 24, 30));
  // World (0, 24, 30) less the parent's (10, 20, 30).
  EXPECT_EQ(t.LocalPosition(), glm::vec3(-10, 4, 0));
  Extends::AddX(t, 1);
  Extends::SetY(t, 0);
  Extends::AddZ(t, -1);
  EXPECT_EQ(t.Position(), glm::vec3(1, 0, 29));

  // The vector overloads return a changed copy, so v is (1, 2, 3) again for each line below.
  const glm::vec3 v(1, 2, 3);
  EXPECT_EQ(Extends::SetX(v, 9), glm::vec3(9, 2, 3));
  EXPECT_EQ(Extends::SetY(v, 9), glm::vec3(1, 9, 3));
  EXPECT_EQ(Extends::SetZ(v, 9), glm::vec3(1, 2, 9));
  EXPECT_EQ(Extends::AddX(v, 1), glm::vec3(2, 2, 3));
  EXPECT_EQ(Extends::AddY(v, 1), glm::vec3(1, 3, 3));
  EXPECT_EQ(Extends::AddZ(v, 1), glm::vec3(1, 2, 4));
}

}  // namespace
}  // namespace Orvik::Genericsystems
