#include "nrbf/list.h"

#include <gtest/gtest.h>

namespace nrbf {
namespace {

TEST(ListTest, GrowsAndCountsChangesLikeThePlatformsList) {
  List<int> l;
  EXPECT_EQ(l.Capacity(), 0);
  std::vector<int> capacities;
  for (int i = 0; i < 17; ++i) {
    l.Add(i);
    capacities.push_back(l.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
  EXPECT_EQ(l.Version(), 17);
  l.Set(3, 99);
  l.RemoveAt(0);
  l.Insert(0, 5);
  EXPECT_EQ(l.Version(), 20);
  EXPECT_EQ(l[0], 5);
  EXPECT_EQ(l[3], 99);
  l.Clear();
  EXPECT_EQ(l.Capacity(), 32);  // Clear keeps the backing array
  EXPECT_EQ(l.Version(), 21);
}

TEST(ListTest, BracedItemsAreAddedOneByOneAndAnInitialCapacityIsKept) {
  EXPECT_EQ((List<int>{1, 2, 3}), List<int>::FromParts({1, 2, 3}, 4, 3));
  List<int> sized(10);
  EXPECT_EQ(sized.Capacity(), 10);
  for (int i = 0; i < 11; ++i) sized.Add(i);
  EXPECT_EQ(sized.Capacity(), 20);
  // Lists differ by capacity and version even with equal items: their bytes differ.
  EXPECT_NE((List<int>{1}), List<int>::FromParts({1}, 1, 1));
}

}  // namespace
}  // namespace nrbf
