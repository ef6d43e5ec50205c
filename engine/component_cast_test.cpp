#include "engine/component_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Tapped {
  virtual ~Tapped() = default;
  int taps = 0;
};
struct Named {
  virtual ~Named() = default;
  int name = 7;
};

struct Plain : Component {};
struct Button : Component {
  int clicks = 0;
};
struct BigButton : Button {};
// The interfaces sit after the Component part, so a cast has to move the pointer.
struct Tile : Named, Component, Tapped {};
struct BigTile : Tile {};

// Many concrete types asked about through one T: none may push out another's answer.
template <int N>
struct Many : std::conditional_t<N % 2 == 0, Button, Plain> {};

template <int... N>
std::vector<std::unique_ptr<Component>> MakeMany(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Component>> out;
  (out.push_back(std::make_unique<Many<N>>()), ...);
  return out;
}

template <typename T>
bool CastsLikeDynamicCast(Component* c) {
  T* expected = dynamic_cast<T*>(c);
  // Twice: the first answer is worked out, the second remembered.
  return ComponentCast<T>(c) == expected && ComponentCast<T>(c) == expected &&
         ComponentCast<const T>(static_cast<const Component*>(c)) == expected;
}

TEST(ComponentCast, GivesWhatDynamicCastGives) {
  Plain plain;
  Button button;
  BigButton big;
  Tile tile;
  BigTile bigTile;
  std::vector<Component*> all{&plain, &button, &big, &tile, &bigTile};
  for (Component* c : all) {
    EXPECT_TRUE(CastsLikeDynamicCast<Plain>(c));
    EXPECT_TRUE(CastsLikeDynamicCast<Button>(c));
    EXPECT_TRUE(CastsLikeDynamicCast<BigButton>(c));
    EXPECT_TRUE(CastsLikeDynamicCast<Tapped>(c));
    EXPECT_TRUE(CastsLikeDynamicCast<Named>(c));
    EXPECT_TRUE(CastsLikeDynamicCast<Tile>(c));
    EXPECT_EQ(ComponentCast<Component>(c), c);
    // Several at once, in one lookup, give the same.
    for (int twice = 0; twice < 2; ++twice) {
      const auto [b, tapped, named] = ComponentCasts<Button, Tapped, Named>(c);
      EXPECT_EQ(b, dynamic_cast<Button*>(c));
      EXPECT_EQ(tapped, dynamic_cast<Tapped*>(c));
      EXPECT_EQ(named, dynamic_cast<Named*>(c));
      const auto [constTile, constButton] = ComponentCasts<Tile, Button>(static_cast<const Component*>(c));
      EXPECT_EQ(constTile, dynamic_cast<const Tile*>(c));
      EXPECT_EQ(constButton, dynamic_cast<const Button*>(c));
    }
  }
  // The moved pointer reaches the real interface part.
  bigTile.taps = 3;
  ASSERT_NE(ComponentCast<Tapped>(&bigTile), nullptr);
  EXPECT_EQ(ComponentCast<Tapped>(&bigTile)->taps, 3);
  EXPECT_EQ(ComponentCast<Named>(static_cast<const Component*>(&tile))->name, 7);
  EXPECT_EQ(ComponentCast<Button>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCast, KeepsEveryTypesAnswerAmongMany) {
  auto many = MakeMany(std::make_integer_sequence<int, 80>());
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < many.size(); ++i) {
      Component* c = many[i].get();
      EXPECT_EQ(ComponentCast<Button>(c) != nullptr, i % 2 == 0) << i;
      EXPECT_EQ(ComponentCast<Plain>(c) != nullptr, i % 2 == 1) << i;
    }
  }
}

}  // namespace
}  // namespace engine
