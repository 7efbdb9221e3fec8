// A text label's content (rich text). Drawing comes with the UI canvas; game code sets `text`.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;

  static void Register(ComponentRegistry& registry) { registry.Add<Text>("Text").Field("text", &Text::text); }
};

}  // namespace engine
