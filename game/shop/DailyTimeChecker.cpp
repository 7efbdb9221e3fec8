#include "game/shop/DailyTimeChecker.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "game/analytics/Analytics.h"

using engine::Prefs;

engine::Ref<DailyTimeChecker> DailyTimeChecker::_;

void DailyTimeChecker::Awake() {
  if (!_) _ = this;
}

void DailyTimeChecker::Start() {
  // The new day (day, year), the reset count and the first-start record in one commit: a day
  // stored without its reset would leave the day's videos used up until the next one.
  Prefs::Batch([this] {
    if (!CheckAndSetNewDay()) return;
    ResetNewDay();
    if (Prefs::GetInt("loaded", 0) != 0) {
      const int days = DaysSinceStart();
      engine::Log::Info("DaysCount:<color=green>" + std::to_string(days) + "</color>");
      Analytics::LogDaysPlaying(std::to_string(days));
    } else {
      Prefs::SetInt("loaded", 1);
      Prefs::SetString("StartDay", now().IsoDate());
    }
  });
}

bool DailyTimeChecker::CheckAndSetNewDay() {
  const LocalDate today = now();
  const int day = Prefs::GetInt("login-day", -1);
  // A missing year defaults to this year, so then the day number alone decides.
  const int year = Prefs::GetInt("login-year", today.year);
  // Day and year are stored together, so a change of year cannot count the same day twice.
  if (day == -1 || day != today.DayOfYear() || year != today.year) {
    SetLastDay(today);
    return true;
  }
  return false;
}

void DailyTimeChecker::ResetNewDay() { Prefs::SetInt(DailyPref::SHOP_COIN_RV, 0); }

void DailyTimeChecker::SetLastDay(const LocalDate& date) {
  Prefs::SetInt("login-day", date.DayOfYear());
  Prefs::SetInt("login-year", date.year);
}

int DailyTimeChecker::DaysSinceStart() {
  const LocalDate today = now();
  if (!Prefs::HasKey("StartDay")) {
    _daytime = today;  // no record: the first start is taken as now
    return 0;
  }
  const std::string stored = Prefs::GetString("StartDay", "");
  const std::optional<LocalDate> start = LocalDate::FromIsoDate(stored);
  if (!start) {
    engine::Log::Warning("StartDay \"" + stored + "\" is not a date (YYYY-MM-DD); counting 0 days played");
    _daytime = today;
    return 0;
  }
  _daytime = *start;
  // The stored date reads back as midnight, so a start on 2024-03-07 at 23:50 checked on
  // 2024-03-08 at 00:05 gives 1, not 0.
  const int64_t days = today.DaysSince(_daytime);
  return static_cast<int>(std::clamp<int64_t>(days, INT32_MIN, INT32_MAX));
}

void DailyTimeChecker::Register(engine::ComponentRegistry& registry) {
  registry.Add<DailyTimeChecker>("DailyTimeChecker")
      .Field("NumberOfShopCoinRV", &DailyTimeChecker::NumberOfShopCoinRV);
}
