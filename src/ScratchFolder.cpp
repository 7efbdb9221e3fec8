/*
 * Has mkdtemp pick a free name and create the folder in one step, then keeps that path for the
 * destructor to delete.
 */
#include "src/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace lasso {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);  // $TMPDIR, else /tmp
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()))
    throw std::runtime_error("cannot create a temporary folder in \"" + base.string() +
                             "\": " + std::strerror(errno));
  _path = name.data();
}

ScratchFolder::~ScratchFolder() {
  // With ec a failed removal goes unreported; an exception leaving a destructor would end the
  // program.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace lasso
