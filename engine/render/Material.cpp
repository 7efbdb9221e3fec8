// The procedural patterns behind line materials, and materials read from data.
#include "engine/render/Material.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Assets.h"

namespace engine {
namespace {

// Paints procedural line patterns and reads materials from JSON. TexturePixels asks Sample for the
// colour at each texel and stores it as bytes, while TextureKey writes the pattern and both
// colours as text to identify that texture. Inline objects and material files share
// FromJsonObject; a FieldError from a file becomes a DataError carrying the file name, and the
// field parser turns it back into a FieldError.
constexpr float kPi = 3.14159265358979f;

// Flooring makes this work below zero too: Frac(-0.25) is -0.25 - (-1) = 0.75.
float Frac(float x) { return x - std::floor(x); }

// Soft step between edges a and b (a < b).
float Smooth(float a, float b, float x) {
  // Equal edges would divide by zero. The cubic is flat at both ends, so the blend starts and
  // stops without a visible crease: t = 0.25 gives 0.15625 and t = 0.5 gives 0.5.
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Alpha is left alone, so shading darkens a colour without making it more transparent.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

MaterialPattern PatternFromName(const std::string& name) {
  if (name == "solid") return MaterialPattern::Solid;
  if (name == "stripes") return MaterialPattern::Stripes;
  if (name == "braid") return MaterialPattern::Braid;
  if (name == "dashes") return MaterialPattern::Dashes;
  throw FieldError("unknown pattern '" + name + "' (solid, stripes, braid, dashes)");
}

}  // namespace

const char* PatternName(MaterialPattern pattern) {
  switch (pattern) {
    case MaterialPattern::Solid: return "solid";
    case MaterialPattern::Stripes: return "stripes";
    case MaterialPattern::Braid: return "braid";
    case MaterialPattern::Dashes: return "dashes";
  }
  return "?";
}

Color Material::Sample(float u, float v) const {
  // Only u wraps, so the pattern repeats at each whole number and u = 1 reads the same as u = 0.
  u = Frac(u);
  switch (pattern) {
    case MaterialPattern::Solid: return color;
    case MaterialPattern::Stripes: return u < 0.5f ? color : accent;
    case MaterialPattern::Dashes: return u < 0.5f ? color : Color::Clear();
    case MaterialPattern::Braid: {
      // Two strands per repeat, leaning along the strip; a dark groove between strands and a
      // highlight along each strand's middle, then round shading across the strip.
      float s = Frac(2 * u + 1.2f * v);
      // One factor fades in from s = 0 and the other fades out towards s = 1, so the product is 1
      // between 0.14 and 0.86.
      float groove = Smooth(0.0f, 0.14f, s) * Smooth(0.0f, 0.14f, 1 - s);  // 0 in the groove
      // Brightness runs from 0.78 at a strand's edges to 1 at its middle, s = 0.5.
      float strand = 0.78f + 0.22f * std::sin(kPi * s);
      Color c = Color::Lerp(accent, Scaled(color, strand), groove);
      // Across the strip the shade goes from 0.62 at either edge to 1 at v = 0.5. The clamp keeps
      // the sine from turning negative for v outside 0..1.
      float round = 0.62f + 0.38f * std::sin(kPi * std::clamp(v, 0.0f, 1.0f));
      return Scaled(c, round);
    }
  }
  return color;
}

std::vector<uint8_t> Material::TexturePixels() const {
  if (!textured()) return {};
  std::vector<uint8_t> px(kTextureWidth * kTextureHeight * 4);
  for (int y = 0; y < kTextureHeight; ++y)
    for (int x = 0; x < kTextureWidth; ++x) {
      // Sampling at texel centres keeps the pattern even: u runs from 0.5 / 64 to 63.5 / 64, so
      // the last column does not wrap round to the first.
      Color c = Sample((x + 0.5f) / kTextureWidth, (y + 0.5f) / kTextureHeight);
      uint8_t* p = &px[(y * kTextureWidth + x) * 4];
      p[0] = Color::ToByte(c.r);
      p[1] = Color::ToByte(c.g);
      p[2] = Color::ToByte(c.b);
      p[3] = Color::ToByte(c.a);
    }
  return px;
}

std::string Material::TextureKey() const {
  char buf[160];
  // Name and tileLength are left out because Sample does not read them, so materials that differ
  // only there get the same key. A pattern that reads a new field needs that field added here.
  std::snprintf(buf, sizeof buf, "%s:%.4f,%.4f,%.4f,%.4f:%.4f,%.4f,%.4f,%.4f", PatternName(pattern), color.r,
                color.g, color.b, color.a, accent.r, accent.g, accent.b, accent.a);
  return buf;
}

Material Material::FromJsonObject(const nlohmann::json& j) {
  if (!j.is_object()) throw FieldError("expected a material object, got " + JsonKind(j));
  // Fields absent from the data keep their defaults, so an empty object gives plain white.
  Material m;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "name") {
        if (!value.is_string()) throw FieldError("expected a string");
        m.name = value.get<std::string>();
      } else if (key == "pattern") {
        if (!value.is_string()) throw FieldError("expected a pattern name");
        m.pattern = PatternFromName(value.get<std::string>());
      } else if (key == "color") {
        m.color = FieldTraits<Color>::Value(value);
      } else if (key == "accent") {
        m.accent = FieldTraits<Color>::Value(value);
      } else if (key == "tileLength") {
        if (!value.is_number() || !(value.get<double>() > 0)) throw FieldError("expected a length above 0");
        m.tileLength = value.get<float>();
      } else {
        // An unknown key is an error, so a misspelt field does not pass silently. Throwing inside
        // the try lets the handler below add the key's name.
        throw FieldError("unknown material field");
      }
    } catch (const FieldError& e) {
      throw FieldError("material field '" + key + "': " + e.what());
    }
  }
  return m;
}

std::shared_ptr<const Material> Material::FromJson(const nlohmann::json& j, const std::string& file,
                                                   Assets&) {
  try {
    return std::make_shared<const Material>(FromJsonObject(j));
  } catch (const FieldError& e) {
    throw DataError(file + ": " + e.what());
  }
}

FieldMaker<Material> FieldTraits<Material>::Parse(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object()) return Constant(Material::FromJsonObject(j));
  if (!j.is_string())
    throw FieldError("expected a material (an object, a material file or \"Default\"), got " + JsonKind(j));
  std::string path = j.get<std::string>();
  // This is tested before the assets pointer, so "Default" works even where files cannot be
  // loaded.
  if (path == "Default") return Constant(Material::Default());
  if (!ctx.assets) throw FieldError("material files cannot be loaded here");
  try {
    return Constant(*ctx.assets->Load<Material>(path));
  } catch (const DataError& e) {
    // Converting to FieldError lets a bad material file fail in the same way as a bad inline
    // object.
    throw FieldError(e.what());
  }
}

}  // namespace engine
