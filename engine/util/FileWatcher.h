// Tells which files under a folder changed on disk since it was last asked, without waiting, so the
// frame loop can poll it: inotify on Linux (every folder under the root, folders made later too),
// elsewhere a walk comparing modification times and sizes. A file counts as changed once it is
// written and closed, moved in, or removed: a file half written is not reported.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
 public:
  // Throws std::runtime_error naming the folder when it cannot be watched.
  explicit FileWatcher(std::filesystem::path root);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  const std::filesystem::path& root() const { return _root; }
  // Files changed since the last call, relative to the root in generic form ("levels/level01.json"),
  // each once, sorted. Never blocks.
  std::vector<std::string> Changed();

 private:
  // Watches dir and every folder under it; the files already in them go into `found` when given
  // (a folder made since the start may have been filled before it was watched).
  void WatchTree(const std::filesystem::path& dir, std::set<std::string>* found);

  std::filesystem::path _root;
  int _fd = -1;                                   // the inotify descriptor; -1 when walking
  std::map<int, std::filesystem::path> _folders;  // watch descriptor → folder, relative to the root
  struct Stamp {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> _stamps;  // the walk's last look at each file
  std::map<std::string, Stamp> Walk() const;
};

}  // namespace engine
