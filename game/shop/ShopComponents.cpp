/*
 * Passes the one registry to each shop component type's own static Register, which adds that type;
 * a new shop component joins by a further call here.
 */
#include "game/shop/ShopComponents.h"

#include "game/shop/DailyTimeChecker.h"
#include "game/shop/RewardUnlockPanel.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopItemController.h"
#include "game/shop/ShopToiletItem.h"
#include "game/shop/TabView.h"

void RegisterShopComponents(engine::ComponentRegistry& registry) {
  Shop::Register(registry);
  ShopItemController::Register(registry);
  ShopToiletItem::Register(registry);
  TabView::Register(registry);
  RewardUnlockPanel::Register(registry);
  DailyTimeChecker::Register(registry);
}
