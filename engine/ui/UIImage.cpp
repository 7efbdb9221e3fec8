#include "engine/ui/UIImage.h"

namespace engine {

void UIImage::DrawUI(UIDrawContext&) const {}

void UIImage::Register(ComponentRegistry& registry) {
  registry.Add<UIImage>("Image")
      .Field("sprite", &UIImage::sprite)
      .Field("color", &UIImage::color)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("preserveAspect", &UIImage::preserveAspect);
}

}  // namespace engine
