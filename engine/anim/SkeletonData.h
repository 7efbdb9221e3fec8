// The shared, read-only description of a skeleton loaded from a data file: bones in parent-first
// order, slots with their named attachments (vector shapes), skins and animations. Validated once at
// load time; posed instances are Skeleton objects.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/render/Shape.h"

namespace engine {

class Assets;

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  Vec2 position;    // local, world units
  float rotation = 0;  // local, degrees counter-clockwise
  Vec2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  int order = 0;  // draw order: lower draws first
  std::map<std::string, std::vector<Shape>> attachments;
  std::optional<std::string> attachment;  // shown in the setup pose without a skin
  Color color = Color::White();           // tints the attachment's shapes
};

// What a skin changes per slot (slot index → look); slots it does not name keep their own setup.
struct SkinSlot {
  std::optional<std::string> attachment;  // nothing: the slot's own setup attachment
  std::optional<Color> color;             // nothing: the slot's own setup colour
};

struct SkinData {
  std::string name;
  std::map<int, SkinSlot> slots;
};

// In data (every part but "bones" optional):
//   { "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "position": [0.5, 0],
//                  "rotation": 30, "scale": [1, 1] } ],
//     "slots": [ { "name": "hand", "bone": "arm", "order": 1, "attachment": "open", "color": "#ffffff",
//                  "attachments": { "open": [ { "type": "circle", "radius": 0.1 } ], "fist": [ … ] } } ],
//     "skins": { "boy": { "hand": { "attachment": "fist", "color": "#e0c0a0" } } },
//     "animations": { "wave": { "duration": 1,
//         "bones": { "arm": { "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 45 } ],
//                             "translate": [ { "time": 0, "value": [0, 0] } ], "scale": [ … ] } },
//         "slots": { "hand": { "color": [ { "time": 0, "value": "#ffffff" } ],
//                              "attachment": [ { "time": 0.5, "value": "fist" }, { "time": 0.9, "value": null } ] } },
//         "events": [ { "name": "step", "time": 0.25 } ] } } }
struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkinData> skins;
  std::vector<Animation> animations;

  int FindBone(const std::string& name) const;  // -1 when absent
  int FindSlot(const std::string& name) const;
  const SkinData* FindSkin(const std::string& name) const;
  const Animation* FindAnimation(const std::string& name) const;

  // A skeleton file (see Assets::Load). Throws DataError naming the file and the item at fault.
  static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& j, const std::string& file, Assets&);
  static SkeletonData FromJsonObject(const nlohmann::json& j);  // throws FieldError
};

}  // namespace engine
