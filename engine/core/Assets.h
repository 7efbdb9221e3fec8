// The data folder: resolves data-relative paths (refusing any that leave the folder), reads JSON
// and caches loaded templates and data assets by path, so each file is checked once.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class Template;

class Assets {
 public:
  explicit Assets(std::filesystem::path dataDir);

  const std::filesystem::path& dataDir() const { return _dataDir; }
  // A data-relative path ("levels/level01.json") → a file inside the data folder; DataError otherwise.
  std::filesystem::path Resolve(const std::string& relPath) const;
  bool Exists(const std::string& relPath) const;
  nlohmann::json ReadJson(const std::string& relPath) const;

  std::shared_ptr<const Template> LoadTemplate(const std::string& relPath);

  // Forgets every cached template and data asset that nothing outside the cache holds any more (the
  // platform's low-memory warning); they are read again when next asked for. Returns how many went.
  int UnloadUnusedAssets();
  size_t cachedCount() const { return _cache.size(); }

  // A data asset: T::FromJson(const json&, const std::string& file, Assets&) builds it once per path.
  template <class T>
  std::shared_ptr<const T> Load(const std::string& relPath) {
    std::string key = typeid(T).name() + std::string(":") + relPath;
    if (auto it = _cache.find(key); it != _cache.end()) return std::static_pointer_cast<const T>(it->second);
    Loading guard(*this, key, relPath);
    std::shared_ptr<const T> asset = T::FromJson(ReadJson(relPath), relPath, *this);
    _cache[key] = asset;
    return asset;
  }

 private:
  // Marks a file as being loaded, so a file that names itself (or a ring of files naming each other)
  // is refused instead of loading forever.
  class Loading {
   public:
    Loading(Assets& assets, const std::string& key, const std::string& relPath);
    ~Loading() { _assets._loading.erase(_key); }

   private:
    Assets& _assets;
    std::string _key;
  };

  std::filesystem::path _dataDir;
  std::map<std::string, std::shared_ptr<const void>> _cache;
  std::set<std::string> _loading;  // cache keys of the files being loaded now
};

// A field holding a data asset, written in data as its data-relative path.
template <class T>
struct Asset {
  std::shared_ptr<const T> ptr;
  std::string path;
  explicit operator bool() const { return static_cast<bool>(ptr); }
  const T* operator->() const { return ptr.get(); }
  const T& operator*() const { return *ptr; }
};

template <class T>
struct FieldTraits<Asset<T>> {
  static FieldMaker<Asset<T>> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return Constant(Asset<T>{});
    if (!j.is_string()) throw FieldError("expected a data file path, got " + JsonKind(j));
    if (!ctx.assets) throw FieldError("data assets cannot be loaded here");
    Asset<T> a{ctx.assets->Load<T>(j.get<std::string>()), j.get<std::string>()};
    return Constant(a);
  }
};

}  // namespace engine
