// Where a program's data folder is, so that a built or installed program can be moved: the folder
// asked for (a command-line flag, then $<APP>_DATA), else the first of the usual places beside the
// executable that holds the marker file:
//   <exe dir>/data                 a build folder (the build links the source data there)
//   <exe dir>/../share/<app>/data  an installed program (bin/ and share/ of one prefix)
// A folder asked for is used as given (it need not hold the marker), or refused when it is no
// folder: it never falls through to a place not asked for.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// what(): one line naming every place looked at (or the folder asked for and what it lacks).
struct DataDirNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DataDirQuery {
  std::string app;     // "lasso": $LASSO_DATA, share/lasso/data
  std::string marker;  // a file every data folder holds, data-relative ("build.json")
  std::optional<std::filesystem::path> asked;  // from the command line, when given
  std::string askedBy;                         // the flag, for messages ("--assets")
  std::optional<std::string> environment;      // the value of $<APP>_DATA, when set and not empty
  std::filesystem::path exeDir;                // the running program's folder; empty: unknown

  // The query of the running program: $<APP>_DATA read, the executable's folder found.
  static DataDirQuery ForProgram(std::string app, std::string marker, std::optional<std::filesystem::path> asked,
                                 std::string askedBy);
  std::string EnvironmentName() const;  // "LASSO_DATA"
  // The places beside the executable, in the order they are tried.
  std::vector<std::filesystem::path> Places() const;
};

// The folder of the running executable (through /proc/self/exe, SDL_GetBasePath); empty when the
// system cannot say.
std::filesystem::path ExecutableDir();

// The data folder, absolute; throws DataDirNotFound.
std::filesystem::path FindDataDir(const DataDirQuery& query);

}  // namespace engine
