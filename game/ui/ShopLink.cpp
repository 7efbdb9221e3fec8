/*
 * Answers shop links for the application: Awake registers CanOpen and Open as one handler, and
 * OnDestroy removes it by the id kept. Open needs CanOpen's yes first, as it dereferences
 * UI_InGame::_ directly.
 */
#include "game/ui/ShopLink.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/ui/UIController.h"
#include "game/ui/UI_InGame.h"
#include "game/ui/UI_stack.h"

namespace {

constexpr int kRopeTab = 1;  // the shop's tabs: characters, ropes

// Looks only at the top of the stack: a shop with another panel over it does not count as open.
bool ShopIsOpen() {
  return UI_stack::_ && !UI_stack::_->tabs.empty() && UI_stack::_->tabs.back().TabName == "Shop";
}

bool HomeIsUp() {
  return UIController::_ && UIController::_->StartPanel && UIController::_->StartPanel->activeInHierarchy() &&
         UI_stack::_ && UI_stack::_->tabs.empty() && !UI_stack::_->isShowExit();
}

}  // namespace

bool ShopLink::CanOpen(const std::string& link) {
  return (link == "shop" || link == "shop/ropes") && UI_InGame::_ && (ShopIsOpen() || HomeIsUp());
}

void ShopLink::Open(const std::string& link) {
  UI_InGame& ui = *UI_InGame::_;
  // With the shop already on top, "shop" changes nothing, while "shop/ropes" still switches to tab
  // 1.
  if (!ShopIsOpen()) ui.ShowShop(true);
  if (link == "shop/ropes" && ui.shopTabView) ui.shopTabView->SelectTab(kRopeTab);
}

void ShopLink::Awake() {
  _handler = engine::Application::AddLinkHandler({&ShopLink::CanOpen, &ShopLink::Open});
}

void ShopLink::OnDestroy() { engine::Application::RemoveLinkHandler(_handler); }

void ShopLink::Register(engine::ComponentRegistry& registry) { registry.Add<ShopLink>("ShopLink"); }
