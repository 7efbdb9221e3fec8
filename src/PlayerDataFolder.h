// Where the player's progress lives: the folder "Lasso" in the XDG data folder, which is
// $XDG_DATA_HOME when that is an absolute path and ~/.local/share otherwise (the XDG rules: an empty
// or relative value counts as unset). Earlier versions used SDL_GetPrefPath("Lasso", "Lasso"): the
// name twice ("Lasso/Lasso"), and an empty or relative $XDG_DATA_HOME taken as it was, which put the
// save at /Lasso/Lasso or below the working folder. A save found only there is moved to the new
// folder by a launch, and read where it is by a command that only reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lasso {

// The environment's values as getenv gives them; null for unset.
struct DataHome {
  const char* xdgDataHome = nullptr;
  const char* home = nullptr;

  static DataHome FromEnvironment();
};

// "Lasso" in the XDG data folder. Throws std::runtime_error when neither $XDG_DATA_HOME nor $HOME is
// an absolute path.
std::filesystem::path PlayerDataFolder(const DataHome& env);

// Where earlier versions kept the save with the same environment; nothing when they could not say.
std::optional<std::filesystem::path> OldPlayerDataFolder(const DataHome& env);

// A launch's folder: PlayerDataFolder, created if missing (0700, as the XDG rules ask). When only the
// old folder holds a save (progress.db), its files are moved there first and `moved` says so in one
// line for the player. A save that cannot be moved (a file of that name in the way, the old store still
// in use) stays where it is and that folder is used, so no progress is ever left behind.
std::filesystem::path SettlePlayerDataFolder(const DataHome& env, std::string& moved);

// A reading command's folder: where the save is, the old folder while only it holds one. Creates
// nothing.
std::filesystem::path FindPlayerDataFolder(const DataHome& env);

}  // namespace lasso
