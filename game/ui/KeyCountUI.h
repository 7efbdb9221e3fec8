// A key counter label kept in the scene for its look; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class KeyCountUI : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry) { registry.Add<KeyCountUI>("KeyCountUI"); }
};
