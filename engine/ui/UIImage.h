// A UI image (data type "Image"): a sprite scaled into its rect and tinted by `color`, or a plain
// rectangle of `color` without a sprite; a filled image shows only `fillAmount` of itself.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UIImage : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;         // 0..1, for a filled image
  bool preserveAspect = false;  // keep the sprite's proportions inside the rect

  void DrawUI(UIDrawContext& context) const override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
