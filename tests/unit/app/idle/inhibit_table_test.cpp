/*
 * Checks the table of inhibitors that players on the bus hold against the ride. Each add gives a
 * fresh id other than 0, and the table is held until the last one is gone, by remove or by
 * drop_owner.
 */
#include "inhibit_table.h"

#include <gtest/gtest.h>

namespace gladewend {
namespace {

TEST(InhibitTable, HoldsWhileAnyPlayerHoldsOne) {
  InhibitTable t;
  EXPECT_FALSE(t.held());
  const auto a = t.add(":1.5", "firefox", "video-playing");
  const auto b = t.add(":1.7", "vlc", "Playing a film");
  const auto a2 = t.add(":1.5", "firefox", "second tab");
  EXPECT_NE(a, b);
  EXPECT_NE(a, a2);
  EXPECT_NE(a, 0u);
  EXPECT_TRUE(t.remove(a, ":1.5"));
  EXPECT_FALSE(t.remove(a, ":1.5")) << "lifted twice";
  EXPECT_TRUE(t.held());
  EXPECT_TRUE(t.remove(b, ":1.7"));
  EXPECT_TRUE(t.held()) << "the first player's second inhibit stands";
  EXPECT_TRUE(t.remove(a2, ":1.5"));
  EXPECT_FALSE(t.held());
}

// Removing needs both a known id and the owner that added it; a refused removal leaves the table
// as it was.
TEST(InhibitTable, APlayerLiftsOnlyItsOwn) {
  InhibitTable t;
  const auto a = t.add(":1.5", "firefox", "video");
  EXPECT_FALSE(t.remove(a, ":1.9"));
  EXPECT_FALSE(t.remove(a + 1, ":1.5"));
  EXPECT_TRUE(t.held());
}

TEST(InhibitTable, APlayerThatLeavesTheBusLosesAllItHeld) {
  InhibitTable t;
  t.add(":1.5", "firefox", "a");
  t.add(":1.6", "vlc", "b");
  t.add(":1.5", "firefox", "c");
  // The result counts what was dropped, 0 for an owner with nothing left.
  EXPECT_EQ(t.drop_owner(":1.5"), 2u);
  EXPECT_FALSE(t.holds(":1.5"));
  EXPECT_TRUE(t.holds(":1.6"));
  EXPECT_EQ(t.drop_owner(":1.5"), 0u);
  EXPECT_EQ(t.drop_owner(":1.6"), 1u);
  EXPECT_FALSE(t.held());
}

}  // namespace
}  // namespace gladewend
