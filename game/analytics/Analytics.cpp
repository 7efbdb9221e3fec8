// The event catalogue. Each operation builds a fresh parameter list and makes one log-server call
// (LogMonetize with a location and SetLevelWin make more, as their comments say).
#include "game/analytics/Analytics.h"

#include <map>
#include <vector>

#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "engine/store/Prefs.h"
#include "game/analytics/UserLogServer.h"
#include "game/core/DataManager.h"

using engine::AnalyticsService;
using engine::Prefs;
using Vantor::Scripts::Common::UserLogServer::IUserLog;
using Vantor::Scripts::Common::UserLogServer::LogParameter;
using Vantor::Scripts::Common::UserLogServer::UserLogServer;

namespace {

// Asked for again at each call instead of being kept, so an event goes to whatever LogServer()
// returns at that moment.
IUserLog& Server() { return UserLogServer::LogServer(); }

// Win and loss records are both read and written through this key, so changing its format would
// orphan the results already stored. Level 7 gives "level_7_win".
std::string LevelKey(int level, const char* outcome) {
  return "level_" + std::to_string(level) + "_" + outcome;  // "level_{0}_win" / "level_{0}_lose"
}
// The prefix keeps these counters apart from those SetAnalystic stores under the bare key: "ads"
// becomes "property_ads".
std::string PropertyKey(const std::string& key) { return "property_" + key; }

// The attribution service takes a value map; these events have nothing to say beyond their name.
const std::map<std::string, std::string> kEmptyAttributionValues{{"", ""}};

// Common body of the spend and earn calls. The value goes out as given, with no sign added; the
// event name alone tells spending from earning.
void SendCurrency(const char* event, const char* currencyName, const char* currency,
                  const std::string& action, int value) {
  Server().LogEvent(event, {LogParameter(AnalyticsService::ParameterVirtualCurrencyName, currencyName),
                            LogParameter(AnalyticsService::ParameterCurrency, currency),
                            LogParameter(AnalyticsService::ParameterItemName, action),
                            LogParameter(AnalyticsService::ParameterValue, value)});
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new member
// without a case. A number outside the enum, such as 12, comes out as "12".
std::string ToString(Analytics::LevelUpLocation location) {
  using L = Analytics::LevelUpLocation;
  switch (location) {
    case L::normal_unlocked:
      return "normal_unlocked";
    case L::boss_fight_unlocked:
      return "boss_fight_unlocked";
    case L::ship_level:
      return "ship_level";
    case L::mini_ship_level:
      return "mini_ship_level";
    case L::ship_skill_level:
      return "ship_skill_level";
    case L::ship_limit_break:
      return "ship_limit_break";
    case L::vip_level:
      return "vip_level";
    case L::daily_login:
      return "daily_login";
    case L::quest_progress:
      return "quest_progress";
    case L::daily_quest:
      return "daily_quest";
    case L::path_of_captain:
      return "path_of_captain";
    case L::branching_normal_unlocked:
      return "branching_normal_unlocked";
  }
  return std::to_string(static_cast<int32_t>(location));
}

// This text goes out with ship level-ups; the currency events do not use it and send their own
// upper-case "GEM" and "COIN".
std::string ToString(Analytics::VirtualCurrency currency) {
  switch (currency) {
    case Analytics::VirtualCurrency::Gem:
      return "Gem";
    case Analytics::VirtualCurrency::Coin:
      return "Coin";
  }
  return std::to_string(static_cast<int32_t>(currency));
}

void Analytics::LogLevelStart(int level) { Server().LogEvent("level_start", {LogParameter("level", level)}); }

void Analytics::LogLevelWin(int level, float timeToPlayLevel) {
  Server().LogEvent("level_win", {LogParameter("level", level), LogParameter("time", timeToPlayLevel)});
}

void Analytics::LogLevelLose(int level, float timeToPlayLevel) {
  Server().LogEvent("level_lose", {LogParameter("level", level), LogParameter("time", timeToPlayLevel)});
}

// The level is part of the event name, not a parameter: level 5 sends "winrate_5" with the rate
// beside it.
void Analytics::LogWinRate(int level, float winrate) {
  Server().LogEvent(WIN_RATE + std::to_string(level), {LogParameter("winrate", winrate)});
}

// Takes the level as text and appends it to the name, so "12" sends "level_play_12" without
// parameters.
void Analytics::LogGamePlay(const std::string& level) { Server().LogEvent(LEVEL_PLAY + level); }

// Sets a property of the player instead of logging an event, so a later call replaces the earlier
// value.
void Analytics::LogLevelCompleted(const std::string& levelComplete) {
  Server().SetUserProperty("level_reach", levelComplete);
}

void Analytics::LogTotalEarned(const std::string& totalTokenEarned) {
  Server().SetUserProperty("total_earn", totalTokenEarned);
}

void Analytics::LogTotalSpent(const std::string& totalTokenSpent) {
  Server().SetUserProperty("total_spent", totalTokenSpent);
}

void Analytics::LogDaysPlaying(const std::string& totalDaysPlaying) {
  Server().SetUserProperty("days_playing", totalDaysPlaying);
}

void Analytics::LogSpentCredit(const std::string& action, int value) {
  SendCurrency(AnalyticsService::EventSpendVirtualCurrency, "COIN", "USD", action, value);
}

void Analytics::LogEarnCredit(const std::string& action, int value) {
  SendCurrency(AnalyticsService::EventEarnVirtualCurrency, "COIN", "USD", action, value);
}

// Gems and coins share the service's event names, so only the parameters tell them apart in
// reports.
void Analytics::LogSpentGem(const std::string& action, int value) {
  SendCurrency(AnalyticsService::EventSpendVirtualCurrency, "GEM", "GEM", action, value);
}

void Analytics::LogEarnGem(const std::string& action, int value) {
  SendCurrency(AnalyticsService::EventEarnVirtualCurrency, "GEM", "GEM", action, value);
}

void Analytics::LogMonetize(const std::string& logEvent) { Server().LogEvent(logEvent); }

// The event with its location goes out for every name; the two known show names then add a second
// event under a shorter name.
void Analytics::LogMonetize(const std::string& logEvent, const std::string& location) {
  Server().LogEvent(logEvent, {LogParameter("location", location)});
  // The current level is read even when no show event follows. It is sent as text here, while
  // LogLevelStart sends a number.
  std::vector<LogParameter> show{LogParameter("level", std::to_string(DataManager::GetCurrentLevel())),
                                 LogParameter("placement", location)};
  const char* showEvent = nullptr;
  if (logEvent == MONETIZE_SHOW_INTERSTITIAL_NORMAL)
    showEvent = "interstitial_show";
  else if (logEvent == MONETIZE_SHOW_VIDEO_REWARD)
    showEvent = "rewarded_video_show";
  // Other names, such as "monetize_show_interstitial_reward", stop here after their single event.
  if (!showEvent) return;
  Server().LogEvent(showEvent, show);
  // Attribution receives the event name without the level or placement; those go to the log server
  // only.
  engine::AttributionService::Current().SendEvent(showEvent, kEmptyAttributionValues);
}

// The reason becomes the parameter's name and the description its value: "error" and "timeout"
// send error = timeout.
void Analytics::LogMonetize(const std::string& logEvent, const std::string& reason,
                            const std::string& description) {
  Server().LogEvent(logEvent, {LogParameter(reason, description)});
}

// The value is passed on without rounding or conversion, so it means nothing without the currency
// sent beside it.
void Analytics::LogAdRevenue(const std::string& ad_platform, const std::string& ad_source,
                             const std::string& ad_format, const std::string& currency, double value) {
  Server().LogEvent("ad_impression_tamber",
                    {LogParameter("ad_platform", ad_platform), LogParameter("ad_source", ad_source),
                     LogParameter("ad_format", ad_format), LogParameter("currency", currency),
                     LogParameter(AnalyticsService::ParameterValue, value)});
}

// The flag is sent as the text "true" or "false", not as a number.
void Analytics::LogConversionData(const std::string& af_status, const std::string& media_source,
                                  const std::string& campaign_name, bool show_interstitial) {
  Server().LogEvent("appflyer_conversion_data",
                    {LogParameter("af_status", af_status), LogParameter("media_source", media_source),
                     LogParameter("campaign_name", campaign_name),
                     LogParameter("show_interstitial", show_interstitial ? "true" : "false")});
}

void Analytics::LogLevelUp(LevelUpLocation location, int level) {
  Server().LogEvent("level_up", {LogParameter("location", ToString(location)), LogParameter("level", level)});
}

// Uses the same "level_up" event as LogLevelUp with the location fixed to ship_level; the ship id
// and currency are the extra parameters.
void Analytics::LogShipLevelUp(const std::string& ship_id, int level, VirtualCurrency currency) {
  Server().LogEvent("level_up", {LogParameter("location", ToString(LevelUpLocation::ship_level)),
                                 LogParameter("ship_id", ship_id), LogParameter("level", level),
                                 LogParameter("currency", ToString(currency))});
}

// Only the second pair is optional; the first is sent even if its key is empty. With "quest", "3"
// and an empty second key, the event carries location and quest.
void Analytics::LogLevelUpParams(LevelUpLocation location, const std::string& param1Key,
                                 const std::string& param1Value, const std::string& param2Key,
                                 const std::string& param2Value) {
  std::vector<LogParameter> parameters{LogParameter("location", ToString(location)),
                                       LogParameter(param1Key, param1Value)};
  if (!param2Key.empty()) parameters.emplace_back(param2Key, param2Value);
  Server().LogEvent("level_up", parameters);
}

// Values stay numbers in this overload: passing 3 sends an integer, while "3" picks the text
// overload above.
void Analytics::LogLevelUpParams(LevelUpLocation location, const std::string& param1Key, int param1Value,
                                 const std::string& param2Key, int param2Value) {
  std::vector<LogParameter> parameters{LogParameter("location", ToString(location)),
                                       LogParameter(param1Key, param1Value)};
  if (!param2Key.empty()) parameters.emplace_back(param2Key, param2Value);
  Server().LogEvent("level_up", parameters);
}

void Analytics::EventTutorialBegin() { Server().LogEvent(AnalyticsService::EventTutorialBegin); }

void Analytics::EventTutorialComplete() { Server().LogEvent(AnalyticsService::EventTutorialComplete); }

int Analytics::GetAnalystic(const std::string& key) { return Prefs::GetInt(key, 0); }

// The first call for a key returns 1. It does not call Prefs::Save, unlike SetLevelLose and
// SetLevelWin, so when the count is written out is left to the store.
int Analytics::SetAnalystic(const std::string& key) {
  int value = GetAnalystic(key) + 1;
  Prefs::SetInt(key, value);
  return value;
}

int Analytics::GetPropertyAnalystic(const std::string& key) { return Prefs::GetInt(PropertyKey(key), 0); }

// The user property takes the bare key, the stored counter the prefixed one. With 4 stored for
// "ads", this sets ads to "5", stores 5 under "property_ads" and returns 5.
int Analytics::AddPropertyAnalystic(const std::string& key) {
  int n = GetPropertyAnalystic(key) + 1;
  Server().SetUserProperty(key, std::to_string(n));
  Prefs::SetInt(PropertyKey(key), n);
  return n;
}

// A result of 0 can mean no record or a stored 0, so the setters test for the key itself to learn
// whether a level was won.
int Analytics::getLevelWin(int key) { return Prefs::GetInt(LevelKey(key, "win"), 0); }

int Analytics::getLevelLose(int key) { return Prefs::GetInt(LevelKey(key, "lose"), 0); }

// Takes the total number of losses, not an increment, and overwrites the stored one.
void Analytics::SetLevelLose(int key, int val) {
  // Freezes the losses at the first win, so replays of a won level cannot alter the count its win
  // rate came from.
  if (Prefs::HasKey(LevelKey(key, "win"))) return;
  Prefs::SetInt(LevelKey(key, "lose"), val);
  Prefs::Save();
}

void Analytics::SetLevelWin(int level, int val) {
  // The stored key marks the level as done, so later wins neither repeat the events nor replace
  // the value. Even a stored 0 counts as a win.
  if (Prefs::HasKey(LevelKey(level, "win"))) return;
  Server().LogEvent(AnalyticsService::EventLevelUp,
                    {LogParameter(AnalyticsService::ParameterCharacter, "Captain"),
                     LogParameter(AnalyticsService::ParameterLevel, level)});
  Prefs::SetInt(LevelKey(level, "win"), val);
  // Saved at once, because losing the key would let the level report its first win again.
  Prefs::Save();
  // Adding one counts the winning attempt and keeps the divisor above zero for a loss count of 0
  // or more: no losses give 1.0, three losses give 1 / 4 = 0.25.
  LogWinRate(level, 1.0f / static_cast<float>(getLevelLose(level) + 1));
}
