// A UI image (data type "Image"): how much of it shows (fill amount 0..1). Its picture and drawing come with the UI canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class UIImage : public Component {
 public:
  float fillAmount = 1;

  static void Register(ComponentRegistry& registry) {
    registry.Add<UIImage>("Image").Field("fillAmount", &UIImage::fillAmount);
  }
};

}  // namespace engine
