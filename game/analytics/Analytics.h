// The game's analytics vocabulary: one operation per kind of event, each building its name and typed
// parameters and sending them through UserLogServer::LogServer(), plus a few counters kept in the
// store. Game code never names an analytics event itself.
#pragma once

#include <cstdint>
#include <string>

class Analytics {
 public:
  Analytics() = delete;

  // Prefixes of event names built with a level number or name.
  static inline const std::string WIN_RATE = "winrate_";
  static inline const std::string WIN_RATE_BRANCHING = "winrate_branching_";
  static inline const std::string LEVEL_WIN = "level_win_";
  static inline const std::string LEVEL_LOSE = "level_lose_";
  static inline const std::string LEVEL_PLAY = "level_play_";

  // Monetization events the ad controllers pass to LogMonetize.
  static inline const std::string MONETIZE_SHOW_VIDEO_REWARD = "monetize_show_video_reward";
  static inline const std::string MONETIZE_SHOW_INTERSTITIAL_REWARD = "monetize_show_interstitial_reward";
  static inline const std::string MONETIZE_SHOW_INTERSTITIAL_NORMAL = "monetize_show_interstitial_normal";

  enum class VirtualCurrency : int32_t { Gem = 0, Coin = 1 };

  // Where a level-up happened; events carry the member's name as text.
  enum class LevelUpLocation : int32_t {
    normal_unlocked = 0,
    boss_fight_unlocked = 1,
    ship_level = 2,
    mini_ship_level = 3,
    ship_skill_level = 4,
    ship_limit_break = 5,
    vip_level = 6,
    daily_login = 7,
    quest_progress = 8,
    daily_quest = 9,
    path_of_captain = 10,
    branching_normal_unlocked = 11,
  };

  // Level flow; times in seconds since the attempt began.
  static void LogLevelStart(int level);
  static void LogLevelWin(int level, float timeToPlayLevel);
  static void LogLevelLose(int level, float timeToPlayLevel);
  static void LogWinRate(int level, float winrate);
  static void LogGamePlay(const std::string& level);
  static void LogLevelCompleted(const std::string& levelComplete);

  // User properties; totals as decimal text.
  static void LogTotalEarned(const std::string& totalTokenEarned);
  static void LogTotalSpent(const std::string& totalTokenSpent);
  static void LogDaysPlaying(const std::string& totalDaysPlaying);

  // Virtual currency, with the analytics service's own spend/earn events.
  static void LogSpentCredit(const std::string& action, int value);
  static void LogEarnCredit(const std::string& action, int value);
  static void LogSpentGem(const std::string& action, int value);
  static void LogEarnGem(const std::string& action, int value);

  // Monetization. The two-argument form also sends the show event of the two show names, with the
  // current level, to analytics and to the attribution service.
  static void LogMonetize(const std::string& logEvent);
  static void LogMonetize(const std::string& logEvent, const std::string& location);
  static void LogMonetize(const std::string& logEvent, const std::string& reason,
                          const std::string& description);
  // One paid ad impression; value is the revenue in `currency`.
  static void LogAdRevenue(const std::string& ad_platform, const std::string& ad_source,
                           const std::string& ad_format, const std::string& currency, double value = 0.0);
  static void LogConversionData(const std::string& af_status, const std::string& media_source,
                                const std::string& campaign_name, bool show_interstitial);

  // Level-ups of the wider game family.
  static void LogLevelUp(LevelUpLocation location, int level);
  static void LogShipLevelUp(const std::string& ship_id, int level, VirtualCurrency currency);
  // param2 is sent only when param2Key is not empty.
  static void LogLevelUpParams(LevelUpLocation location, const std::string& param1Key,
                               const std::string& param1Value, const std::string& param2Key,
                               const std::string& param2Value);
  static void LogLevelUpParams(LevelUpLocation location, const std::string& param1Key, int param1Value,
                               const std::string& param2Key, int param2Value);

  static void EventTutorialBegin();
  static void EventTutorialComplete();

  // Counters in the store (0 when absent).
  static int GetAnalystic(const std::string& key);
  static int SetAnalystic(const std::string& key);  // adds one, returns the new value
  static int GetPropertyAnalystic(const std::string& key);
  // Adds one to the counter of `key`, sets the user property `key` to it and returns it.
  static int AddPropertyAnalystic(const std::string& key);
  static int getLevelWin(int key);
  static int getLevelLose(int key);
  // Stores the losses of a level unless the level was already won.
  static void SetLevelLose(int key, int val);
  // The first win of a level: level-up event, stored win, then the win rate 1 / (losses + 1).
  static void SetLevelWin(int level, int val);
};

// The member's name as the events carry it ("normal_unlocked", "Coin"); its number for other values.
std::string ToString(Analytics::LevelUpLocation location);
std::string ToString(Analytics::VirtualCurrency currency);
