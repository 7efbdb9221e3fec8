// One rope item widget: a ShopItemController on the rope catalogue and the rope keys
// ("bought-toilet{0}", "unlocked-toilet{0}", set by its template's prefPrefixes). A rope purchase
// leaves the coin label for the shop's closing and is applied through the shop's rope highlight.
#pragma once

#include "game/shop/ShopItemController.h"

class ShopToiletItem : public ShopItemController {
 public:
  void OnSelect() override;  // no button sound, unlike a character
  void Buy() override;
  void ApplyItem() override;
  bool IsWorn() const override;  // by "shop-toilet-selected"

  static void Register(engine::ComponentRegistry& registry);
};
