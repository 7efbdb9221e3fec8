#include "platform/DataDir.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool HoldsMarker(const fs::path& dir, const std::string& marker) {
  std::error_code error;
  return fs::is_regular_file(dir / marker, error);
}

fs::path Absolute(const fs::path& p) {
  std::error_code error;
  fs::path a = fs::absolute(p, error);
  return (error ? p : a).lexically_normal();
}

// A folder asked for only has to be one: a tool may run on a part of the data (levels without
// scenes), and a file it lacks is named when it is read.
fs::path Chosen(const fs::path& dir, const std::string& from) {
  std::error_code error;
  if (!fs::is_directory(dir, error))
    throw DataDirNotFound("the game data folder " + dir.string() + " (" + from + ") is not a folder");
  return Absolute(dir);
}

}  // namespace

DataDirQuery DataDirQuery::ForProgram(std::string app, std::string marker, std::optional<fs::path> asked,
                                      std::string askedBy) {
  DataDirQuery q{std::move(app), std::move(marker), std::move(asked), std::move(askedBy), std::nullopt, ExecutableDir()};
  if (const char* env = std::getenv(q.EnvironmentName().c_str()); env && *env) q.environment = env;
  return q;
}

std::string DataDirQuery::EnvironmentName() const {
  std::string name = app;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name + "_DATA";
}

std::vector<fs::path> DataDirQuery::Places() const {
  if (exeDir.empty()) return {};
  return {(exeDir / "data").lexically_normal(), (exeDir / ".." / "share" / app / "data").lexically_normal()};
}

fs::path ExecutableDir() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error && !exe.empty()) return exe.parent_path();
  // Elsewhere SDL knows the way (the browser build's files are in its own file system at "/").
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path dir = base;
  SDL_free(base);
  return dir.lexically_normal();
}

fs::path FindDataDir(const DataDirQuery& q) {
  if (q.asked) return Chosen(*q.asked, q.askedBy);
  if (q.environment) return Chosen(*q.environment, "$" + q.EnvironmentName());
  std::vector<fs::path> places = q.Places();
  for (const fs::path& place : places)
    if (HoldsMarker(place, q.marker)) return Absolute(place);
  std::string looked = "$" + q.EnvironmentName() + " (not set)";
  for (const fs::path& place : places) looked += ", " + place.string();
  if (places.empty()) looked += ", beside the program (its folder is unknown)";
  throw DataDirNotFound("no game data found (a folder holding " + q.marker + "); looked in " + looked + ". Pass " +
                        q.askedBy + " DIR or set $" + q.EnvironmentName());
}

}  // namespace engine
