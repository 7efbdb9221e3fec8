// Holds as their holders use them: on while any is held, let go in any order, moved from one owner
// to another, the newest one known, and a hold that outlives its set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/util/Hold.h"

namespace engine::test {
namespace {

using Reasons = std::vector<std::string>;

TEST(HoldTest, OnWhileAnyIsHeldWhicheverGoesFirst) {
  HoldSet set;
  Hold panel = set.Take("exit panel");
  Hold ad = set.Take("full-screen ad");
  EXPECT_EQ(set.reasons(), (Reasons{"exit panel", "full-screen ad"}));
  EXPECT_TRUE(set.IsNewest(ad));
  EXPECT_FALSE(set.IsNewest(panel));
  panel.Release();
  EXPECT_TRUE(set.any()) << "the other one still holds";
  panel.Release();  // twice: harmless, and it lets go of nothing else
  EXPECT_EQ(set.reasons(), Reasons{"full-screen ad"});
  {
    Hold gone = std::move(ad);  // the new owner holds it, the old one nothing
    EXPECT_FALSE(ad.held());
    EXPECT_TRUE(gone.held());
    ad.Release();
    EXPECT_TRUE(set.any());
  }
  EXPECT_FALSE(set.any()) << "a destroyed hold lets go";
  EXPECT_FALSE(set.IsNewest(Hold{})) << "an empty hold is nobody's";
}

TEST(HoldTest, AssigningAHoldLetsGoOfTheOneItHad) {
  HoldSet set;
  Hold background = set.Take("in background");
  background = set.Take("in background again");
  EXPECT_EQ(set.reasons(), Reasons{"in background again"});
  background = Hold{};
  EXPECT_FALSE(set.any());
}

TEST(HoldTest, AHoldMayOutliveItsSet) {
  Hold kept;
  {
    HoldSet set;
    kept = set.Take("ad");
  }
  EXPECT_FALSE(kept.held());
  kept.Release();  // lets go of nothing, touches nothing freed
}

}  // namespace
}  // namespace engine::test
