// Scene and template data: a JSON file turned into a tree of plain definitions, checked in full
// when loaded (every field, reference and bound action), so instantiating it cannot fail on data.
//
// An object:  { "id": "loader", "name": "LevelLoader", "tag": "Obj", "layer": "UI", "active": true,
//               "position": [x, y], "rotation": degrees, "scale": [x, y] or s,
//               "components": [ { "type": "LevelLoader", "enabled": true, "<field>": value, … } ],
//               "children": [ … ] }
// A template file is one object; a scene file is { "objects": [ … ] }.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"

namespace engine {

class Assets;

struct ComponentDef {
  const ComponentType* type = nullptr;
  std::vector<FieldSetter> setters;  // in the order the data gives them
  bool enabled = true;               // "enabled": false builds it disabled (Awake runs, OnEnable waits)
};

struct ObjectDef {
  std::string id;  // "" when nothing refers to it
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec2 position;
  float rotation = 0;  // degrees
  Vec2 scale{1, 1};
  std::vector<ComponentDef> components;
  std::vector<ObjectDef> children;
};

class Template {
 public:
  // How deep objects may nest, counting a root as 1: generous for authored data, and a bound on the
  // parser's recursion, which a file nested thousands deep would otherwise run out of stack.
  static constexpr int kMaxDepth = 256;

  // Parses a template (one root object) or a scene (an "objects" list). `file` names it in errors.
  // `depth`: objects above it, for a template written inside another one's component field.
  static std::shared_ptr<const Template> FromJson(const nlohmann::json& j, const std::string& file,
                                                  Assets* assets, int depth = 0);

  const std::string& file() const { return _file; }
  const std::vector<ObjectDef>& roots() const { return _roots; }

 private:
  std::string _file;
  std::vector<ObjectDef> _roots;
};

}  // namespace engine
