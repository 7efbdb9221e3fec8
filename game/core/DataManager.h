// Named, typed access to the core progress keys of the store. Other code may use the same keys directly.
#pragma once

#include <cstdint>
#include <string>

namespace DataManager {

inline const std::string CURRENT_LEVEL = "Level";
inline const std::string THEME_ID = "THEME_ID";
inline const std::string TOTAL_DAYS_PLAYING = "TOTAL_DAYS_PLAYING";
inline const std::string TOTAL_COIN_SPENT = "TotalSpent";
inline const std::string TOTAL_COIN_EARNED = "TotalEarn";

void SetCurrentLevel(int value);
int GetCurrentLevel();
void SetThemeID(int value);
int GetThemeID();
void SetTotalDaysPlaying(int value);
int GetTotalDaysPlaying();
void SetTotalCoinEarned(int value);
int GetTotalCoinEarned();
void SetTotalCoinSpent(int value);
int GetTotalCoinSpent();

}  // namespace DataManager

// Visual themes; nothing in the game flow reads them yet.
enum class ThemeID : int32_t { Normal = 0, NewYear = 1, LunarNewYear = 2, Valentine = 3, EasterEgg = 4, Halloween = 5, Christmas = 6 };
