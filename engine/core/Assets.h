// The data folder: resolves data-relative paths (refusing any that leave the folder), reads JSON
// and caches loaded templates and data assets by path, so each file is checked once. The Worlds of
// one process that use the same data folder share its Assets (a tool plays hundreds of attempts,
// each in a World of its own): what the last one loaded is reused while every file read to make it
// is unchanged (same modification time and size). A running game watching its data folder asks it
// to read again what was made from files changed on disk (Reload): what reads without error
// replaces the old in the cache, what does not keeps the old one.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
    return std::static_pointer_cast<const T>(
        LoadCached(key, relPath, [this, relPath]() -> std::shared_ptr<const void> {
          return T::FromJson(ReadJson(relPath), relPath, *this);
        }));
  }

  struct Reloaded {
    std::string path;  // the asset's data-relative path
    bool isTemplate = false;
    std::string error;  // why it could not be read again (then the old one stays); empty when it was
  };
  // Reads again every cached asset made from one of `changedFiles` (data-relative paths), or from an
  // asset made from one: each that reads without error replaces the old one in the cache; each that
  // fails keeps its old one. Holders of an old asset keep it until they ask for it again.
  std::vector<Reloaded> Reload(const std::vector<std::string>& changedFiles);

  // The Assets of `dataDir` for a new World: the last World's when it used the same folder (minus
  // what was made from files changed since), else a fresh one.
  static std::shared_ptr<Assets> For(const std::filesystem::path& dataDir);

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

  struct FileStamp {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
  };
  using Files = std::vector<FileStamp>;
  using Maker = std::function<std::shared_ptr<const void>()>;
  // This World's asset under `key`, else the process's if its files are unchanged, else `make`'s.
  std::shared_ptr<const void> LoadCached(const std::string& key, const std::string& relPath, Maker make);
  static void Record(const Files& files);  // into the file lists of the loads under way
  void DropChanged();                      // forgets what was made from files changed since

  std::filesystem::path _dataDir;
  std::map<std::string, std::shared_ptr<const void>> _cache;
  std::map<std::string, Files> _files;  // what each cached asset was made from
  struct Source {
    std::string path;  // data-relative
    Maker make;        // reads it again
  };
  std::map<std::string, Source> _sources;  // of each cached asset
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
