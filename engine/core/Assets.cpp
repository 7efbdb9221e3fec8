#include "engine/core/Assets.h"

#include <fstream>

#include "engine/core/Template.h"

namespace engine {

namespace fs = std::filesystem;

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
  std::ifstream in(full);
  if (!in) throw DataError(relPath + ": cannot open " + full.string());
  try {
    return nlohmann::json::parse(in);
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
  if (auto it = _cache.find(key); it != _cache.end()) return std::static_pointer_cast<const Template>(it->second);
  Loading guard(*this, key, relPath);
  auto t = Template::FromJson(ReadJson(relPath), relPath, this);
  _cache[key] = t;
  return t;
}

int Assets::UnloadUnusedAssets() {
  // An asset may hold others (a scene its templates): drop in rounds until a round frees nothing.
  int dropped = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = _cache.begin(); it != _cache.end();) {
      if (it->second.use_count() == 1) {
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
