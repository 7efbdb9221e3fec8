// The rope widget's own steps: highlighting without a sound, buying through the shop's rope
// highlight (which stores and applies it), applying to the rope line.
#include "game/shop/ShopToiletItem.h"

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"
#include "game/shop/Shop.h"

void ShopToiletItem::OnSelect() {
  if (!shopController) return;
  shopController->selectedToiletId = ID();
  shopController->SetToiletSelected();
}

void ShopToiletItem::Buy() {
  // Coins, "TotalSpent", ownership and the selection in one commit; every coin label follows.
  engine::Prefs::Batch([this] {
    if (!Pay()) return;
    if (MsgBus::_) MsgBus::_->UpdateCoinText();
    ShowBought();
    if (!shopController) {
      engine::Log::Error("no shop controller");
      return;
    }
    shopController->selectedToiletId = ID();
    shopController->SetToiletSelected();
  });
}

void ShopToiletItem::ApplyItem() {
  if (!shopController || !shopController->dataToilets) return;
  const ShopToiletInfo* entry = shopController->dataToilets->GetToiletItem(ID());
  if (!entry) return;
  shopController->SetToiletSkin(*entry);
  engine::Prefs::SetInt("shop-toilet-selected", ID());
}

bool ShopToiletItem::IsWorn() const {
  return IsOwned() && engine::Prefs::GetInt("shop-toilet-selected", 0) == ID();
}

void ShopToiletItem::Register(engine::ComponentRegistry& registry) {
  auto type = registry.Add<ShopToiletItem>("ShopToiletItem");
  RegisterFields(type);
}
