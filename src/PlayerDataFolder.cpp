// PlayerDataFolder: the XDG rules, the place earlier versions used, and moving a save from there.
#include "src/PlayerDataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "Lasso";
constexpr const char* kStoreFile = "progress.db";

bool Absolute(const char* path) { return path && path[0] == '/'; }

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool HasSave(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / kStoreFile, ec);
}

// Creates folder and any missing parent with owner-only permissions.
void CreateFolder(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      throw std::runtime_error("cannot create the data folder " + Quoted(made) + ": " + std::strerror(errno));
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw std::runtime_error("the data folder " + Quoted(folder) + " is not a folder");
}

// Folds the old store's log into its file, so that the save is that one file. False when the store is
// in use (a game of an earlier version still plays on it) or cannot be opened.
bool FoldLog(const fs::path& old) {
  try {
    engine::SqliteStore::Open((old / kStoreFile).string(), engine::SqliteStore::Access::Share).reset();
  } catch (const std::exception&) {
    return false;
  }
  std::error_code ec;
  return !fs::exists(old / (std::string(kStoreFile) + "-wal"), ec);
}

// Renames from to to; across file systems (a save at /Lasso/Lasso, say) copies it under a passing
// name first, so `to` is either whole or absent.
bool MoveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  fs::path passing = to;
  passing += ".moving";
  if (!fs::copy_file(from, passing, fs::copy_options::overwrite_existing, ec) || ec) {
    fs::remove(passing, ec);
    return false;
  }
  fs::rename(passing, to, ec);
  if (ec) {
    fs::remove(passing, ec);
    return false;
  }
  fs::remove(from, ec);  // a copy left behind loses nothing
  return true;
}

// Moves the files of old into folder, each unless folder has one of that name; the store last, so
// that until it has moved the save is whole where it was. True when the store moved.
bool MoveFiles(const fs::path& old, const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(old, ec))
    if (entry.is_regular_file(ec) && entry.path().filename() != kStoreFile) files.push_back(entry.path());
  if (ec) return false;
  for (const fs::path& file : files)
    if (!fs::exists(folder / file.filename(), ec)) MoveFile(file, folder / file.filename());
  return !fs::exists(folder / kStoreFile, ec) && MoveFile(old / kStoreFile, folder / kStoreFile);
}

}  // namespace

DataHome DataHome::FromEnvironment() { return {std::getenv("XDG_DATA_HOME"), std::getenv("HOME")}; }

fs::path PlayerDataFolder(const DataHome& env) {
  if (Absolute(env.xdgDataHome)) return fs::path(env.xdgDataHome) / kFolderName;
  if (Absolute(env.home)) return fs::path(env.home) / ".local/share" / kFolderName;
  throw std::runtime_error(
      "cannot find the player's data folder ($HOME is not an absolute path); pass --data-dir DIR");
}

std::optional<fs::path> OldPlayerDataFolder(const DataHome& env) {
  // As SDL_GetPrefPath built it: $XDG_DATA_HOME whenever set, else $HOME/.local/share, then org/app.
  std::string base;
  if (env.xdgDataHome)
    base = env.xdgDataHome;
  else if (env.home)
    base = std::string(env.home) + "/.local/share";
  else
    return std::nullopt;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return fs::path(base + "/" + kFolderName + "/" + kFolderName);
}

fs::path SettlePlayerDataFolder(const DataHome& env, std::string& moved) {
  moved.clear();
  const fs::path folder = PlayerDataFolder(env);
  CreateFolder(folder);
  const std::optional<fs::path> old = OldPlayerDataFolder(env);
  if (HasSave(folder) || !old || !HasSave(*old)) return folder;
  std::error_code ec;
  if (fs::equivalent(*old, folder, ec)) return folder;
  const fs::path shown = fs::absolute(*old, ec);
  if (!FoldLog(*old) || !MoveFiles(*old, folder)) {
    moved = "your progress stays in " + Quoted(shown) + ", as it cannot be moved to " + Quoted(folder);
    return *old;
  }
  moved = "moved your progress from " + Quoted(shown) + " to " + Quoted(folder);
  // Empty folders of the old place go; its parent is the new folder, unless $XDG_DATA_HOME was empty.
  fs::remove(*old, ec);
  if (!fs::equivalent(old->parent_path(), folder, ec)) fs::remove(old->parent_path(), ec);
  return folder;
}

fs::path FindPlayerDataFolder(const DataHome& env) {
  const fs::path folder = PlayerDataFolder(env);
  if (HasSave(folder)) return folder;
  const std::optional<fs::path> old = OldPlayerDataFolder(env);
  return old && HasSave(*old) ? *old : folder;
}

}  // namespace lasso
