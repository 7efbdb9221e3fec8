// A named look for lines: a solid colour or a small procedural texture repeated along the strip,
// so a rope reads as a rope.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class Assets;

// Written in data inline or as the data-relative path of a material file; "Default" is plain white.
//   { "name": "RopeBraid", "pattern": "braid", "color": "#d9b37a", "accent": "#7a5530", "tileLength": 0.2 }
// Texture space: u runs along the strip (one repeat per tile), v across it (0 left edge, 1 right edge).
enum class MaterialPattern {
  Solid,    // `color` all over; drawn without a texture
  Stripes,  // bands across the strip: `color` then `accent`, half a repeat each
  Braid,    // diagonal twisted strands of `color` with `accent` grooves, shaded round
  Dashes,   // `color` for half a repeat, then transparent
};

struct Material {
  std::string name = "Default";
  MaterialPattern pattern = MaterialPattern::Solid;
  Color color = Color::White();
  Color accent = {0.5f, 0.5f, 0.5f, 1};
  float tileLength = 1;  // world units per repeat in Tile mode

  static Material Default() { return {}; }
  bool textured() const { return pattern != MaterialPattern::Solid; }

  // The texture's pixels, RGBA bytes row by row (v rows of u columns). Empty for Solid.
  static constexpr int kTextureWidth = 64;   // along u
  static constexpr int kTextureHeight = 32;  // along v
  std::vector<uint8_t> TexturePixels() const;
  // The colour of the pattern at (u, v), both in 0..1 (also for Solid).
  Color Sample(float u, float v) const;
  // What distinguishes textures: two materials with the same key draw the same pixels.
  std::string TextureKey() const;

  // A material file (see Assets::Load).
  static std::shared_ptr<const Material> FromJson(const nlohmann::json& j, const std::string& file, Assets&);
  static Material FromJsonObject(const nlohmann::json& j);  // throws FieldError
};

const char* PatternName(MaterialPattern pattern);

template <>
struct FieldTraits<Material> {
  static FieldMaker<Material> Parse(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
