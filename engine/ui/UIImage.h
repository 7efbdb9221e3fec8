// A UI image (data type "Image"): a sprite scaled into its rect and tinted by `color`, or a plain
// rectangle of `color` without a sprite; a filled image shows only `fillAmount` of itself.
#pragma once

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Scene data: "Simple" or "Filled", under the field name "imageType".
enum class ImageType { Simple, Filled };
// Scene data: "Horizontal" (from the left), "Vertical" (from the bottom) or "Radial360" (from the
// top, clockwise). See FillClipper for the exact shares.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct FieldTraits<ImageType> {
  static FieldMaker<ImageType> Parse(const nlohmann::json& j, LoadContext&);
};
template <>
struct FieldTraits<FillMethod> {
  static FieldMaker<FillMethod> Parse(const nlohmann::json& j, LoadContext&);
};

class UIImage : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;         // 0..1, for a filled image
  bool preserveAspect = false;  // keep the sprite's proportions inside the rect

  // Where the picture lands in `rect`: the rect itself, or with preserveAspect and a sprite the
  // largest box of the sprite's proportions that fits, centred. A fill is measured over this box.
  Rect DrawnRect(Rect rect) const;
  // The image's triangles for `rect` (screen pixels), coloured by its shapes × `color`, with the
  // alpha multiplied by `alpha`; a filled image only its filled share.
  void BuildMesh(Mesh& out, Rect rect, float alpha) const;

  // Reuses the last frame's triangles while nothing they depend on changed.
  void DrawUI(UIDrawContext& context) const override;

  static void Register(ComponentRegistry& registry);

 private:
  struct MeshKey {
    Rect rect;
    std::shared_ptr<const SpriteSheet> sheet;  // held so the address is not reused meanwhile
    int index = -1;
    Color color;
    float alpha = 0;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 0;
    bool preserveAspect = false;
    bool operator==(const MeshKey&) const = default;
  };
  mutable MeshKey _cachedFor;
  mutable Mesh _cached;
  mutable bool _hasCache = false;
};

}  // namespace engine
