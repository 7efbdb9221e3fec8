// The real GamePlay scene with its shop built (the first frame run), over an in-memory store that
// holds the start-up grant (99,999,999 coins, skins 0-49 owned), and rewarded videos that end as
// the test scripts them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/IAdsClient.h"
#include "game/core/GameSceneFixture.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopItemController.h"
#include "game/shop/ShopToiletItem.h"
#include "game/ui/UI_InGame.h"
#include "src/ScriptedAdsClient.h"

namespace lasso::test {

using Vantor::Scripts::Business::Context::AdsClient::AdsClients;
using Vantor::Scripts::Business::Context::AdsClient::ShowResult;

class ShopFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    AdsClients::Use(&ads);
    StartScene();
  }
  void TearDown() override { AdsClients::Use(nullptr); }

  Shop& shop() { return *Shop::_; }
  ShopItemController& Character(int id) { return *shop().items.at(id); }
  ShopToiletItem& Rope(int id) { return *shop().toiletItems.at(id); }
  // The coin label on the shop panel.
  std::string ShopCoins() {
    for (auto* t : shop().gameObject()->GetComponentsInChildren<engine::Text>(true))
      if (t->gameObject()->name == "ShopCoinText") return t->text;
    ADD_FAILURE() << "the shop shows no coin label";
    return "";
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& c) {
    return c && c->gameObject()->activeSelf();
  }

  ScriptedAdsClient ads;
};

}  // namespace lasso::test
