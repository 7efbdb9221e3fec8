// The daily check at each start of the game scene: on the first start of a calendar day the shop's
// coin-video counter goes back to 0 and analytics hears how many days have passed since the first
// start. Keys: "login-day" (day of the year of the last new day, −1 never), "login-year", "loaded"
// (1 once the first start is recorded), "StartDay" (the first start's date, ISO 8601).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/shop/DailyPref.h"
#include "game/shop/LocalDate.h"

//   { "type": "DailyTimeChecker", "NumberOfShopCoinRV": 5 }
class DailyTimeChecker : public engine::Component {
 public:
  static engine::Ref<DailyTimeChecker> _;

  int NumberOfShopCoinRV = 5;                       // coin videos allowed a day
  std::function<LocalDate()> now = LocalDate::Now;  // the local clock (tests set their own)

  // True on the first check of a new calendar day; stores that day and its year together.
  bool CheckAndSetNewDay();
  void ResetNewDay();
  void SetLastDay(const LocalDate& date);
  // Whole days since the stored first start; 0 (with one warning) when it cannot be read.
  int DaysSinceStart();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  LocalDate _daytime;  // the first start's date, as read back
};
