// The game's version constants, as the store listing and settings screen name them. Nothing in
// the game reads them; they are kept beside the code so a release changes them in one place.
#pragma once

#include <string>

struct Config {
  static constexpr const char* settingLogo = "GAME_ICON";
  static constexpr int EventID = 1;
  static inline int versionCode = 1;
  static inline std::string versionName = " 1.0";  // the leading blank is part of it
  static inline int settingVersionCode = 1;
  static inline std::string settingVersionName = "1.0";
};
