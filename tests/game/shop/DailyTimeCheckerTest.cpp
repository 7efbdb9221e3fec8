// The daily check over a sequence of game starts on given local dates: which start is the first of
// a new day (the coin-video counter goes back to 0), the days-played report, the first start's date
// as stored, and a stored date that cannot be read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "game/GameComponents.h"
#include "game/analytics/RecordingServices.h"
#include "game/analytics/UserLogServer.h"
#include "game/shop/DailyTimeChecker.h"

namespace {

using engine::Prefs;

LocalDate At(const std::string& isoDate, int hour) {
  LocalDate d = *LocalDate::FromIsoDate(isoDate);
  d.hour = hour;
  return d;
}

class DailyTimeCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Vantor::Scripts::Common::UserLogServer::UserLogServer::LogServer().InitComplete(true);
  }

  struct Seen {
    bool newDay;                       // the counter was reset
    std::vector<std::string> reports;  // days-played reports of this start
  };
  // One start of the game scene at `now`, with some coin videos already counted.
  Seen Start(const LocalDate& now) {
    Prefs::SetInt("ShopCoinRVCount", 3);
    analytics.services.Clear();
    world.reset();
    world = std::make_unique<engine::World>();
    auto* checker = world->CreateGameObject("Daily")->AddComponent<DailyTimeChecker>();
    checker->now = [now] { return now; };
    world->Frame();
    Seen seen{Prefs::GetInt("ShopCoinRVCount") == 0, {}};
    for (auto& line : analytics.services.Journal())
      if (line.starts_with("property days_playing")) seen.reports.push_back(line);
    return seen;
  }

  lasso::test::AnalyticsHarness analytics;
  std::unique_ptr<engine::World> world;
};

TEST_F(DailyTimeCheckerTest, ANewDayIsCountedOnceAtItsFirstStart) {
  struct Step {
    const char* date;
    int hour;
    bool newDay;
    const char* report;  // "" for none
  };
  struct Case {
    const char* what;
    std::vector<Step> starts;
  } cases[] = {
      {"first launch, then again that day", {{"2024-03-07", 10, true, ""}, {"2024-03-07", 22, false, ""}}},
      {"the next day",
       {{"2024-03-07", 10, true, ""}, {"2024-03-08", 9, true, "1"}, {"2024-03-08", 23, false, ""}}},
      {"a week on", {{"2024-03-07", 23, true, ""}, {"2024-03-14", 1, true, "7"}}},
      // Day 365 of one year, then day 10 of the next: one new day, however often the game starts.
      {"across new year",
       {{"2023-12-31", 18, true, ""},
        {"2024-01-10", 8, true, "10"},
        {"2024-01-10", 20, false, ""},
        {"2024-01-11", 8, true, "11"}}},
      // Day 66 of both years: only the year tells them apart.
      {"the same day of the year a year later",
       {{"2023-03-07", 12, true, ""}, {"2024-03-06", 12, true, "365"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::DeleteAll();
    for (const Step& s : c.starts) {
      SCOPED_TRACE(std::string(s.date) + " " + std::to_string(s.hour) + ":00");
      Seen seen = Start(At(s.date, s.hour));
      EXPECT_EQ(seen.newDay, s.newDay);
      std::vector<std::string> expected;
      if (*s.report) expected.push_back(std::string("property days_playing=") + s.report);
      EXPECT_EQ(seen.reports, expected);
    }
    EXPECT_EQ(Prefs::GetString("StartDay"), c.starts.front().date) << "the first start, as an ISO 8601 date";
    EXPECT_EQ(Prefs::GetInt("loaded"), 1);
  }
}

TEST_F(DailyTimeCheckerTest, AStoredFirstDayThatCannotBeReadCountsNoDaysAndSaysSoOnce) {
  for (const char* stored : {"07/03/2024", "2024-02-30", "", "yesterday"}) {
    SCOPED_TRACE(std::string("StartDay \"") + stored + "\"");
    Prefs::DeleteAll();
    Start(At("2024-03-07", 10));
    Prefs::SetString("StartDay", stored);
    engine::LogCapture log;
    Seen seen = Start(At("2024-03-09", 10));
    EXPECT_TRUE(seen.newDay);
    EXPECT_EQ(seen.reports, std::vector<std::string>{"property days_playing=0"});
    int warnings = 0;
    for (auto& line : log.Lines()) warnings += line.find("StartDay") != std::string::npos;
    EXPECT_EQ(warnings, 1);
  }
}

TEST(LocalDateTest, ReadsBackOnlyRealCalendarDays) {
  struct Case {
    const char* text;
    bool valid;
    int dayOfYear;
  } cases[] = {{"2024-01-01", true, 1},  {"2024-12-31", true, 366}, {"2023-12-31", true, 365},
               {"2024-02-29", true, 60}, {"2023-02-29", false, 0},  {"2024-13-01", false, 0},
               {"2024-3-7", false, 0},   {"07.03.2024", false, 0},  {"2024-03-07T10", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = LocalDate::FromIsoDate(c.text);
    ASSERT_EQ(d.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(d->DayOfYear(), c.dayOfYear);
    EXPECT_EQ(d->IsoDate(), c.text);
  }
}

}  // namespace
