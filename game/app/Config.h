// The game's version constants, as the store listing and settings screen name them. Nothing in
// the game reads them. They come from the one version in CMakeLists.txt (LassoVersion.h), so a
// release changes them there: 1.0.0 gives " 1.0" and "1.0".
#pragma once

#include <string>

#include "LassoVersion.h"

struct Config {
  static constexpr const char* settingLogo = "GAME_ICON";
  static constexpr int EventID = 1;
  static inline int versionCode = LASSO_VERSION_CODE;
  static inline std::string versionName = " " LASSO_VERSION_SHORT;  // the leading blank is part of it
  static inline int settingVersionCode = LASSO_VERSION_CODE;
  static inline std::string settingVersionName = LASSO_VERSION_SHORT;
};
