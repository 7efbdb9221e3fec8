/*
 * Gathers the paths of files that changed between polls, from inotify events where LASSO_INOTIFY
 * is defined and otherwise by comparing two walks of the tree. The constructor sets the starting
 * point, as folder watches or as a first set of stamps, so files already there are not reported.
 * Changed() then drains the events or compares the stamps, and brings _folders or _stamps up to
 * date for the next call. Both ways collect into a std::set, which sorts the paths and drops
 * repeats.
 */
#include "engine/util/FileWatcher.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define LASSO_INOTIFY 1
#endif

namespace engine {

namespace fs = std::filesystem;

FileWatcher::FileWatcher(fs::path root) : _root(std::move(root)) {
  std::error_code ec;
  // With an error_code a missing root yields false instead of a filesystem_error, so the caller
  // gets the runtime_error below.
  if (!fs::is_directory(_root, ec))
    throw std::runtime_error("cannot watch " + _root.string() + ": not a folder");
#ifdef LASSO_INOTIFY
  // IN_NONBLOCK makes read() fail once the queue is empty, which is what ends the loop in
  // Changed().
  _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (_fd < 0)
    throw std::runtime_error("cannot watch " + _root.string() + ": " + std::system_category().message(errno));
  WatchTree(_root, nullptr);
#else
  _stamps = Walk();
#endif
}

FileWatcher::~FileWatcher() {
#ifdef LASSO_INOTIFY
  if (_fd >= 0) close(_fd);
#endif
}

void FileWatcher::WatchTree(const fs::path& dir, std::set<std::string>* found) {
#ifdef LASSO_INOTIFY
  // Written and closed, moved in or out, removed; a folder made inside is watched in turn.
  constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;
  // The watch is added before the folder is listed, so a file arriving in between shows up as an
  // event, in the listing or in both.
  int wd = inotify_add_watch(_fd, dir.c_str(), kEvents);
  if (wd < 0)
    throw std::runtime_error("cannot watch " + dir.string() + ": " + std::system_category().message(errno));
  // The root itself is stored as ".", hence the lexically_normal() calls that turn "./a.json" into
  // "a.json".
  _folders[wd] = dir.lexically_relative(_root);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // Linked folders are not entered, so a link back to a parent cannot make the recursion
    // endless.
    if (entry.is_directory(ec) && !entry.is_symlink(ec))
      WatchTree(entry.path(), found);
    else if (found && entry.is_regular_file(ec))
      found->insert(entry.path().lexically_relative(_root).lexically_normal().generic_string());
  }
#else
  (void)dir, (void)found;
#endif
}

std::map<std::string, FileWatcher::Stamp> FileWatcher::Walk() const {
  std::map<std::string, Stamp> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(_root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    Stamp s{it->last_write_time(ec), it->file_size(ec)};
    out[it->path().lexically_relative(_root).generic_string()] = s;
  }
  return out;
}

std::vector<std::string> FileWatcher::Changed() {
  std::set<std::string> changed;
#ifdef LASSO_INOTIFY
  alignas(inotify_event) std::array<char, 8192> buffer;
  for (;;) {
    ssize_t n = read(_fd, buffer.data(), buffer.size());
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // Records vary in length: `len` counts the name with its padding, and is 0 when the event
      // carries no name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      auto folder = _folders.find(event->wd);
      if (folder == _folders.end() || event->len == 0) continue;
      const fs::path rel = (folder->second / event->name).lexically_normal();
      if (event->mask & IN_ISDIR) {
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) WatchTree(_root / rel, &changed);
        continue;
      }
      if (event->mask & IN_CREATE) continue;  // reported once written and closed
      changed.insert(rel.generic_string());
    }
  }
#else
  std::map<std::string, Stamp> now = Walk();
  for (const auto& [path, stamp] : now)
    if (auto old = _stamps.find(path); old == _stamps.end() || !(old->second == stamp)) changed.insert(path);
  // A removed file has no new stamp, so it is found only by looking through the old ones.
  for (const auto& [path, stamp] : _stamps)
    if (!now.count(path)) changed.insert(path);
  _stamps = std::move(now);
#endif
  return {changed.begin(), changed.end()};
}

}  // namespace engine
