// A template (prefab) named by a scene field: a data-relative path ("prefabs/coin.json"), the
// template's object written inline, or "#id", an object of the same file (usually an inactive one)
// whose data is the template. Checked when the scene loads; copied with World::Instantiate.
#pragma once

#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Template.h"

namespace engine {

struct TemplateAsset {
  std::shared_ptr<const Template> source;
  std::string path;  // where it came from: a file, or "file#id"; "" for an inline template

  explicit operator bool() const { return static_cast<bool>(source); }
  const Template& operator*() const { return *source; }
};

template <>
struct FieldTraits<TemplateAsset> {
  static FieldMaker<TemplateAsset> Parse(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
