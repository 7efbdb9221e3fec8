// A fresh data folder under /tmp for one test, removed with everything in it when the test ends,
// with a writer for the small scene and template files the core tests plant in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::test {

class TempDataDir {
 public:
  TempDataDir() {
    char pattern[] = "/tmp/lasso-core-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary folder under /tmp");
    _path = pattern;
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return _path; }

  // Writes `text` to the data-relative `relPath`, creating its folders.
  void Write(const std::string& relPath, std::string_view text) const {
    std::filesystem::path file = _path / relPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }

 private:
  std::filesystem::path _path;
};

}  // namespace engine::test
