// The event catalogue as the analytics service and the attribution service receive it, and the counters
// it keeps in the store. The log server is made ready first, so every call arrives at once.
#include <gtest/gtest.h>

#include <functional>

#include "game/analytics/Analytics.h"
#include "game/core/DataManager.h"
#include "tests/game/analytics/RecordingServices.h"

using Vantor::Scripts::Common::UserLogServer::UserLogServer;
using Strings = std::vector<std::string>;

namespace {

// Counts writes to disk, which MemoryStore otherwise ignores.
class SavingStore : public engine::MemoryStore {
 public:
  void Save() override { ++saves; }
  int saves = 0;
};

// Runs the catalogue against recording services and a store that counts its saves. The
// constructor's body marks the log server ready after the members are built, so events sent by a
// test meet the recorder straight away.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : _prefs(store) { UserLogServer::LogServer().InitComplete(true); }

  // The order of the members matters: they are built from top to bottom and destroyed in reverse.
  // The harness comes first, the store next, and `_prefs` last, so the override is lifted while
  // the store it refers to still exists.
  lasso::test::AnalyticsHarness harness;
  SavingStore store;
  Strings Sent() const { return harness.services.Journal(); }

 private:
  engine::ScopedPrefs _prefs;  // over the harness's store: this test watches Save()
};

TEST_F(AnalyticsTest, CatalogueOperationsSendTheirNamesAndTypedParameters) {
  struct Case {
    std::function<void()> call;
    std::string sent;
  };
  using L = Analytics::LevelUpLocation;
  // The journal writes an event as its name and its parameters as name:type=value, and a user
  // property as name=value. The float arguments, such as 12.5 and 0.25, are exact in binary, so
  // widening them to double changes no digit. Coin operations send USD as their currency and gem
  // operations send GEM. A ship's level-up adds the location ship_level by itself. A level-up
  // parameter with an empty name is dropped along with its value, as the vip_level case shows.
  const Case cases[] = {
      {[] { Analytics::LogLevelStart(3); }, "event level_start [level:long=3]"},
      {[] { Analytics::LogLevelWin(3, 12.5f); }, "event level_win [level:long=3, time:double=12.5]"},
      {[] { Analytics::LogLevelLose(4, 0.25f); }, "event level_lose [level:long=4, time:double=0.25]"},
      {[] { Analytics::LogTotalEarned("1500"); }, "property total_earn=1500"},
      {[] { Analytics::LogTotalSpent("-20"); }, "property total_spent=-20"},
      {[] { Analytics::LogDaysPlaying("7"); }, "property days_playing=7"},
      {[] { Analytics::LogLevelCompleted("30"); }, "property level_reach=30"},
      {[] { Analytics::LogWinRate(8, 0.5f); }, "event winrate_8 [winrate:double=0.5]"},
      {[] { Analytics::LogGamePlay("12"); }, "event level_play_12"},
      {[] { Analytics::LogSpentCredit("skin_4", 300); },
       "event spend_virtual_currency [virtual_currency_name:text=COIN, currency:text=USD, "
       "item_name:text=skin_4, "
       "value:long=300]"},
      {[] { Analytics::LogEarnCredit("level_win", 50); },
       "event earn_virtual_currency [virtual_currency_name:text=COIN, currency:text=USD, "
       "item_name:text=level_win, value:long=50]"},
      {[] { Analytics::LogSpentGem("chest", 5); },
       "event spend_virtual_currency [virtual_currency_name:text=GEM, currency:text=GEM, "
       "item_name:text=chest, "
       "value:long=5]"},
      {[] { Analytics::LogEarnGem("quest", 2); },
       "event earn_virtual_currency [virtual_currency_name:text=GEM, currency:text=GEM, "
       "item_name:text=quest, "
       "value:long=2]"},
      {[] { Analytics::LogMonetize("monetize_custom"); }, "event monetize_custom"},
      {[] { Analytics::LogMonetize("monetize_fail", "reason", "no_fill"); },
       "event monetize_fail [reason:text=no_fill]"},
      {[] { Analytics::LogConversionData("Organic", "none", "spring", false); },
       "event appflyer_conversion_data [af_status:text=Organic, media_source:text=none, "
       "campaign_name:text=spring, "
       "show_interstitial:text=false]"},
      {[] { Analytics::LogLevelUp(L::daily_quest, 6); },
       "event level_up [location:text=daily_quest, level:long=6]"},
      {[] { Analytics::LogShipLevelUp("ship_2", 9, Analytics::VirtualCurrency::Coin); },
       "event level_up [location:text=ship_level, ship_id:text=ship_2, level:long=9, currency:text=Coin]"},
      {[] { Analytics::LogLevelUpParams(L::vip_level, "tier", "gold", "", "ignored"); },
       "event level_up [location:text=vip_level, tier:text=gold]"},
      {[] { Analytics::LogLevelUpParams(L::branching_normal_unlocked, "stage", 2, "star", 3); },
       "event level_up [location:text=branching_normal_unlocked, stage:long=2, star:long=3]"},
      {[] { Analytics::EventTutorialBegin(); }, "event tutorial_begin"},
      {[] { Analytics::EventTutorialComplete(); }, "event tutorial_complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    harness.services.Clear();
    c.call();
    // Compares the whole journal, so an operation that sends its event twice, or a second one
    // beside it, fails here as well.
    EXPECT_EQ(Sent(), Strings{c.sent});
  }
}

TEST_F(AnalyticsTest, LogMonetizeOfAShowSendsItsShowEventAndTheAttributionEvent) {
  // The level is not passed to LogMonetize; the show events take it from the player's data and
  // send it as text.
  DataManager::SetCurrentLevel(12);
  struct Case {
    std::string logEvent;
    Strings sent;
  };
  // The shows of a rewarded video and of a normal interstitial are followed by an event with level
  // and placement, and then by one to the attribution service, in that order. The rewarded
  // interstitial and an unlisted name send their own event alone.
  const Case cases[] = {
      {Analytics::MONETIZE_SHOW_VIDEO_REWARD,
       {"event monetize_show_video_reward [location:text=X3RewardWin]",
        "event rewarded_video_show [level:text=12, placement:text=X3RewardWin]",
        "attribution rewarded_video_show {=}"}},
      {Analytics::MONETIZE_SHOW_INTERSTITIAL_NORMAL,
       {"event monetize_show_interstitial_normal [location:text=X3RewardWin]",
        "event interstitial_show [level:text=12, placement:text=X3RewardWin]",
        "attribution interstitial_show {=}"}},
      {Analytics::MONETIZE_SHOW_INTERSTITIAL_REWARD,
       {"event monetize_show_interstitial_reward [location:text=X3RewardWin]"}},
      {"monetize_other", {"event monetize_other [location:text=X3RewardWin]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logEvent);
    harness.services.Clear();
    // With two arguments the second one is sent as the location; the catalogue's three-argument
    // form names its parameter itself.
    Analytics::LogMonetize(c.logEvent, "X3RewardWin");
    EXPECT_EQ(Sent(), c.sent);
  }
}

TEST_F(AnalyticsTest, LogAdRevenueSendsAZeroRevenueToo) {
  // An impression that earned nothing is still an impression: zero is sent and not filtered out.
  Analytics::LogAdRevenue("max", "AppLovin", "banner", "USD", 0.0);
  Analytics::LogAdRevenue("max", "Unity", "rewarded", "USD", 0.0125);
  EXPECT_EQ(Sent(), (Strings{"event ad_impression_tamber [ad_platform:text=max, ad_source:text=AppLovin, "
                             "ad_format:text=banner, currency:text=USD, value:double=0]",
                             "event ad_impression_tamber [ad_platform:text=max, ad_source:text=Unity, "
                             "ad_format:text=rewarded, currency:text=USD, value:double=0.0125]"}));
}

TEST_F(AnalyticsTest, FirstWinSendsLevelUpAndWinRateFromStoredLosses) {
  // The journal is not cleared after this call, so the exact list below also shows that storing a
  // loss sends nothing.
  Analytics::SetLevelLose(5, 2);
  EXPECT_EQ(Analytics::getLevelLose(5), 2);
  Analytics::SetLevelWin(5, 1);

  // One win and two losses give 1 / (1 + 2). The rate is computed as a float and then widened, and
  // one third is not exact in either type, so the expected text is built by the same route instead
  // of from a double 1.0 / 3.0.
  std::string oneThird = lasso::test::Describe({"winrate", static_cast<double>(1.0f / 3.0f)});
  EXPECT_EQ(Sent(), (Strings{"event level_up [character:text=Captain, level:long=5]",
                             "event winrate_5 [" + oneThird + "]"}));
  EXPECT_EQ(Analytics::getLevelWin(5), 1);
  EXPECT_EQ(store.saves, 2) << "the loss and the win are both written to disk";
}

TEST_F(AnalyticsTest, AWonLevelTakesNoFurtherWinOrLoss) {
  Analytics::SetLevelWin(6, 1);
  // Only the last entry is compared, because a first win sends its level-up event before the rate.
  // With no losses the rate is 1 / (1 + 0).
  EXPECT_EQ(Sent().back(), "event winrate_6 [winrate:double=1]") << "no losses: win rate 1";
  harness.services.Clear();
  int savesAfterWin = store.saves;

  // Once a win is stored, a later win neither overwrites the count nor sends anything, and a later
  // loss is turned away as well.
  Analytics::SetLevelWin(6, 9);
  Analytics::SetLevelLose(6, 4);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Analytics::getLevelWin(6), 1);
  EXPECT_EQ(Analytics::getLevelLose(6), 0);
  // getLevelLose gives 0 for a missing key too, so the key itself is checked to show that nothing
  // was written.
  EXPECT_FALSE(store.HasKey("level_6_lose"));
  EXPECT_EQ(store.saves, savesAfterWin);
}

TEST_F(AnalyticsTest, PropertyCounterCountsUpAndSetsTheUserProperty) {
  EXPECT_EQ(Analytics::AddPropertyAnalystic("shop_open"), 1);
  EXPECT_EQ(Analytics::AddPropertyAnalystic("shop_open"), 2);
  EXPECT_EQ(Sent(), (Strings{"property shop_open=1", "property shop_open=2"}));
  // The counter is stored under the name with "property_" in front, while the user property is
  // sent under the bare name.
  EXPECT_EQ(store.GetInt("property_shop_open"), 2);
  EXPECT_EQ(Analytics::GetPropertyAnalystic("shop_open"), 2);

  // Despite its name this adds one to the stored counter and returns the new count; it takes no
  // value to set.
  EXPECT_EQ(Analytics::SetAnalystic("video_count"), 1);
  EXPECT_EQ(Analytics::SetAnalystic("video_count"), 2);
  EXPECT_EQ(Analytics::GetAnalystic("video_count"), 2);
}

}  // namespace
