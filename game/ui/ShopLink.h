// Where a house ad's "GET THEM" leads: the links "shop" (the characters) and "shop/ropes" open the
// shop, from the home screen with no panel over it, or keep it open when the player is in it already.
// Anywhere else (an attempt, its end screens, a panel) the link is declined, so an ad never pulls
// the player out of a level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

//   { "type": "ShopLink" }   once in the game scene
class ShopLink : public engine::Component {
 public:
  static bool CanOpen(const std::string& link);
  static void Open(const std::string& link);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int _handler = 0;  // its id with engine::Application
};
