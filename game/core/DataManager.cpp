/*
 * Reads and writes five whole-number progress values straight in the preference store and keeps no
 * copy, so a read sees what other code last wrote under the same key. An unset key reads as 0, and
 * setters store any value unchecked.
 */
#include "game/core/DataManager.h"

#include "engine/store/Prefs.h"

using engine::Prefs;

namespace DataManager {

void SetCurrentLevel(int value) { Prefs::SetInt(CURRENT_LEVEL, value); }
int GetCurrentLevel() { return Prefs::GetInt(CURRENT_LEVEL, 0); }
void SetThemeID(int value) { Prefs::SetInt(THEME_ID, value); }
int GetThemeID() { return Prefs::GetInt(THEME_ID, 0); }
void SetTotalDaysPlaying(int value) { Prefs::SetInt(TOTAL_DAYS_PLAYING, value); }
int GetTotalDaysPlaying() { return Prefs::GetInt(TOTAL_DAYS_PLAYING, 0); }
// Overwrites the same "TotalEarn" total that GameController::MoreCoin adds to.
void SetTotalCoinEarned(int value) { Prefs::SetInt(TOTAL_COIN_EARNED, value); }
int GetTotalCoinEarned() { return Prefs::GetInt(TOTAL_COIN_EARNED, 0); }
void SetTotalCoinSpent(int value) { Prefs::SetInt(TOTAL_COIN_SPENT, value); }
int GetTotalCoinSpent() { return Prefs::GetInt(TOTAL_COIN_SPENT, 0); }

}  // namespace DataManager
