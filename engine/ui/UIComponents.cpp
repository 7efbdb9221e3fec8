// The UI components scene data may name.
#include "engine/ui/UIComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

namespace engine {

// Each class supplies its own data name and fields; this list decides which of them are added. A
// new UI component needs its include above and a line here before scene data can name it.
// RegisterGameComponents calls this with the global registry.
void RegisterUIComponents(ComponentRegistry& registry) {
  RectTransform::Register(registry);
  EventSystem::Register(registry);
  GraphicRaycaster::Register(registry);
  Button::Register(registry);
  Slider::Register(registry);
  Text::Register(registry);
  UIImage::Register(registry);
  CanvasGroup::Register(registry);
  Toggle::Register(registry);
  FrameAnimation::Register(registry);
  RectMask2D::Register(registry);
  ScrollRect::Register(registry);
}

}  // namespace engine
