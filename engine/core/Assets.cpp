#include "engine/core/Assets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "engine/core/Template.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The file lists of the loads under way on this thread, innermost last: a file read counts for all.
thread_local std::vector<void*> tReading;

std::mutex gLastMutex;
std::shared_ptr<Assets> gLast;  // the data folder the last World used, with what it loaded

bool Unchanged(const fs::path& path, fs::file_time_type time, uintmax_t size) {
  std::error_code e1, e2;
  auto now = fs::last_write_time(path, e1);
  auto bytes = fs::file_size(path, e2);
  return !e1 && !e2 && now == time && bytes == size;
}

}  // namespace

std::shared_ptr<Assets> Assets::For(const fs::path& dataDir) {
  fs::path canonical = fs::weakly_canonical(fs::absolute(dataDir));
  std::lock_guard lock(gLastMutex);
  if (gLast && gLast->_dataDir == canonical) {
    gLast->DropChanged();
    return gLast;
  }
  gLast = std::make_shared<Assets>(canonical);
  return gLast;
}

void Assets::DropChanged() {
  // An asset lists the files of the assets it holds as well: each file and stamp is asked about once.
  std::map<std::tuple<std::string, fs::file_time_type, uintmax_t>, bool> asked;
  auto unchanged = [&asked](const FileStamp& f) {
    auto [at, added] = asked.try_emplace({f.path.native(), f.time, f.size});
    if (added) at->second = Unchanged(f.path, f.time, f.size);
    return at->second;
  };
  for (auto it = _files.begin(); it != _files.end();) {
    bool fresh = std::all_of(it->second.begin(), it->second.end(), unchanged);
    if (fresh) {
      ++it;
    } else {
      _cache.erase(it->first);
      _sources.erase(it->first);
      it = _files.erase(it);
    }
  }
}

std::vector<Assets::Reloaded> Assets::Reload(const std::vector<std::string>& changedFiles) {
  std::set<fs::path> changed;
  for (const std::string& rel : changedFiles) {
    try {
      changed.insert(Resolve(rel));
    } catch (const DataError&) {
      // Not a file of the data folder: nothing here was made from it.
    }
  }
  // What was made from a changed file, with the old asset kept aside in case it fails to read.
  struct Old {
    std::shared_ptr<const void> asset;
    Files files;
    Source source;
  };
  std::map<std::string, Old> stale;
  for (const auto& [key, files] : _files)
    if (std::any_of(files.begin(), files.end(),
                    [&](const FileStamp& f) { return changed.count(f.path) > 0; }))
      stale[key] = {_cache[key], files, _sources[key]};
  for (const auto& [key, old] : stale) {
    _cache.erase(key);
    _files.erase(key);
    _sources.erase(key);
  }
  std::vector<Reloaded> out;
  for (auto& [key, old] : stale) {
    Reloaded r{old.source.path, key.rfind("template:", 0) == 0, ""};
    if (!_cache.count(key)) {  // else read again already, as a part of another
      try {
        LoadCached(key, old.source.path, old.source.make);
      } catch (const std::exception& e) {
        r.error = e.what();
      }
    }
    out.push_back(std::move(r));
  }
  // The old ones of those that failed go back only now, so nothing read again above was made from
  // an old part whose new file does not read: it failed with it. They keep the stamps of the files
  // they were made from: the next World on this folder reads them again (and meets the error)
  // rather than play on what is no longer there.
  auto result = out.begin();
  for (auto& [key, old] : stale) {
    if (!(result++)->error.empty() && !_cache.count(key)) {
      _cache[key] = old.asset;
      _files[key] = std::move(old.files);
      _sources[key] = std::move(old.source);
    }
  }
  return out;
}

void Assets::Record(const Files& files) {
  for (void* list : tReading) {
    auto& out = *static_cast<Files*>(list);
    out.insert(out.end(), files.begin(), files.end());
  }
}

std::shared_ptr<const void> Assets::LoadCached(const std::string& key, const std::string& relPath,
                                               Maker make) {
  if (auto it = _cache.find(key); it != _cache.end()) {
    Record(_files[key]);
    return it->second;
  }
  Loading guard(*this, key, relPath);
  Files files;
  tReading.push_back(&files);
  std::shared_ptr<const void> asset;
  try {
    asset = make();
  } catch (...) {
    tReading.pop_back();
    throw;
  }
  tReading.pop_back();
  Record(files);
  _cache[key] = asset;
  _files[key] = std::move(files);
  _sources[key] = {relPath, std::move(make)};
  return asset;
}

Assets::Assets(fs::path dataDir) : _dataDir(fs::weakly_canonical(fs::absolute(dataDir))) {}

fs::path Assets::Resolve(const std::string& relPath) const {
  fs::path rel(relPath);
  if (relPath.empty() || rel.is_absolute()) throw DataError("data path \"" + relPath + "\" must be relative to the data folder");
  fs::path full = fs::weakly_canonical(_dataDir / rel);
  // Compare whole path components so "data-other/x" does not pass for "data".
  auto [d, f] = std::mismatch(_dataDir.begin(), _dataDir.end(), full.begin(), full.end());
  if (d != _dataDir.end()) throw DataError("data path \"" + relPath + "\" leaves the data folder; refused");
  return full;
}

bool Assets::Exists(const std::string& relPath) const { return fs::is_regular_file(Resolve(relPath)); }

nlohmann::json Assets::ReadJson(const std::string& relPath) const {
  fs::path full = Resolve(relPath);
  std::error_code e1, e2;
  FileStamp stamp{full, fs::last_write_time(full, e1), fs::file_size(full, e2)};
  std::ifstream in(full, std::ios::binary);
  if (!in) throw DataError(relPath + ": cannot open " + full.string());
  std::stringstream text;  // parsed from memory: several times faster than from the stream
  text << in.rdbuf();
  // An asset made from a file whose stamp cannot be read is made again by the next World.
  if (e1 || e2) stamp.size = static_cast<uintmax_t>(-1);
  Record({stamp});
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(relPath + ": not valid JSON (" + e.what() + ")");
  }
}

Assets::Loading::Loading(Assets& assets, const std::string& key, const std::string& relPath)
    : _assets(assets), _key(key) {
  if (!_assets._loading.insert(key).second)
    throw DataError(relPath + ": the file refers back to itself through the files it names");
}

std::shared_ptr<const Template> Assets::LoadTemplate(const std::string& relPath) {
  std::string key = "template:" + relPath;
  return std::static_pointer_cast<const Template>(
      LoadCached(key, relPath, [this, relPath]() -> std::shared_ptr<const void> {
        return Template::FromJson(ReadJson(relPath), relPath, this);
      }));
}

int Assets::UnloadUnusedAssets() {
  // An asset may hold others (a scene its templates): drop in rounds until a round frees nothing.
  int dropped = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = _cache.begin(); it != _cache.end();) {
      if (it->second.use_count() == 1) {
        _files.erase(it->first);
        _sources.erase(it->first);
        it = _cache.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

}  // namespace engine
