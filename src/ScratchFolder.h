// A fresh folder under the system's temporary folder, removed with everything in it when the owner
// goes: the progress of a run that must leave the player's own alone (`lasso --headless`).
#pragma once

#include <filesystem>
#include <string>

namespace lasso {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);  // "<tmp>/<prefix>-XXXXXX"; throws when it cannot
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace lasso
