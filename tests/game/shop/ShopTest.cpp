// The shop on the real scene: an item row's look in each state, buying (with exactly the price, and
// one coin short), when the coin label catches up, the lists opening scrolled to the applied items,
// the daily coin video's payouts and captions, trying on a locked skin, unlocking by video, and the
// rope line's look after colour and material skins.
#include <gtest/gtest.h>

#include "game/ui/UI_stack.h"

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/MsgBus.h"
#include "game/shop/ShopFixture.h"

namespace {

using engine::Prefs;
using lasso::test::ShopFixture;
using lasso::test::ShowResult;

constexpr int kLockedId = 55;  // past the start-up grant, so the test decides its state

void SetState(const std::string& prefix, int id, const std::string& state) {
  Prefs::SetInt("unlocked-" + prefix + std::to_string(id), state == "locked" ? 0 : 1);
  Prefs::SetInt("bought-" + prefix + std::to_string(id), state == "owned" ? 1 : 0);
}

std::string SkinOf(const BaseAnimSpine& character) {
  const engine::SkinData* skin = character.GetSkelektonAnim()->skeleton()->skin();
  return skin ? skin->name : "";
}

class ShopTest : public ShopFixture {};

TEST_F(ShopTest, ARowShowsItsStateHighlightedOrNot) {
  struct Case {
    const char* state;
    bool selected;
    int coins;
    bool lock, tick, buy, buyUsable, unlock;
  } cases[] = {
      {"locked", false, 99999, true, false, false, false, false},
      {"locked", true, 99999, false, false, false, false, true},
      {"for sale", false, 99999, false, false, true, true, false},
      {"for sale", true, 99999, false, false, true, true, false},
      {"for sale", true, 10, false, false, true, false, false},  // too few coins: shown, not usable
      {"owned", false, 99999, false, false, false, false, false},
      {"owned", true, 99999, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    for (const std::string prefix : {"", "toilet"}) {
      SCOPED_TRACE(std::string(c.state) + (c.selected ? ", highlighted" : "") + " coins " +
                   std::to_string(c.coins) + (prefix.empty() ? ", character" : ", rope"));
      ShopItemController& row =
          prefix.empty() ? Character(kLockedId) : static_cast<ShopItemController&>(Rope(kLockedId));
      SetState(prefix, kLockedId, c.state);
      Prefs::SetInt("coin", c.coins);
      row.background->sprite = row.unselectSprite;
      row.SelectItem(c.selected);
      EXPECT_EQ(Shown(row.LockBg), c.lock);
      EXPECT_EQ(Shown(row.Tick), c.tick);
      EXPECT_EQ(Shown(row.BuyButton), c.buy);
      EXPECT_EQ(Shown(row.UnlockButton), c.unlock);
      if (c.buy) {
        EXPECT_EQ(row.BuyButton->interactable, c.buyUsable);
        EXPECT_EQ(row.buyText->text, std::to_string(row.price) + " <sprite=0>");
      }
      EXPECT_EQ(row.background->sprite == row.selectSprite, c.selected)
          << "only a highlight changes the background";
    }
  }
}

TEST_F(ShopTest, BuyingTakesThePriceAndNotOneCoinMore) {
  struct Case {
    const char* kind;
    int shortBy;  // coins missing
  } cases[] = {{"character", 0}, {"character", 1}, {"rope", 0}, {"rope", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " with " + std::to_string(c.shortBy) + " coin(s) short");
    Prefs::SetInt("shop-item-selected", 0);
    Prefs::SetInt("shop-toilet-selected", 0);
    StartScene();
    const bool rope = std::string(c.kind) == "rope";
    const std::string prefix = rope ? "toilet" : "";
    SetState(prefix, kLockedId, "for sale");
    ShopItemController& row = rope ? static_cast<ShopItemController&>(Rope(kLockedId)) : Character(kLockedId);
    const int price = row.price;
    ASSERT_GT(price, 1000);
    Prefs::SetInt("coin", price - c.shortBy);
    Prefs::SetInt("TotalSpent", 250);
    analytics.services.Clear();
    const auto* line = shop().line.get();
    const auto materialsBefore = line->materials;

    row.Buy();

    const std::string key = "bought-" + prefix + std::to_string(kLockedId);
    const std::string selection = rope ? "shop-toilet-selected" : "shop-item-selected";
    if (c.shortBy > 0) {
      EXPECT_EQ(Prefs::GetInt("coin"), price - 1) << "nothing is taken";
      EXPECT_EQ(Prefs::GetInt(key), 0);
      EXPECT_EQ(Prefs::GetInt("TotalSpent"), 250);
      EXPECT_EQ(Prefs::GetInt(selection), 0);
      EXPECT_TRUE(Events("property total_spent").empty());
      continue;
    }
    EXPECT_EQ(Prefs::GetInt("coin"), 0);
    EXPECT_EQ(Prefs::GetInt(key), 1);
    EXPECT_EQ(Prefs::GetInt("TotalSpent"), 250 + price);
    EXPECT_EQ(Events("property total_spent"),
              std::vector<std::string>{"property total_spent=" + std::to_string(250 + price)});
    EXPECT_EQ(Prefs::GetInt(selection), kLockedId) << "a bought skin is put on";
    EXPECT_TRUE(Shown(row.Tick));
    EXPECT_FALSE(Shown(row.BuyButton));
    if (rope) {
      const ShopToiletInfo& entry = *shop().dataToilets->GetToiletItem(kLockedId);
      if (entry.type == RopeTextureType::color)
        EXPECT_EQ(line->colorGradient, entry.colors);
      else
        EXPECT_EQ(line->materials.front().name, entry.materials.front().name);
    } else {
      const std::string skin = shop().data->GetItem(kLockedId)->skinId;
      EXPECT_EQ(Prefs::GetString("CharactorSkin"), skin);
      EXPECT_EQ(SkinOf(*shop().charactorAnim), skin);
      EXPECT_EQ(line->materials.front().name, materialsBefore.front().name) << "the rope is left alone";
    }
  }
}

// The label shows the stored balance after a purchase of either kind, and however the shop closes
// (its button, or the back key through the panel stack).
TEST_F(ShopTest, EveryPurchaseRefreshesTheCoinLabelsAtOnce) {
  for (const bool rope : {true, false}) {
    SCOPED_TRACE(rope ? "rope" : "character");
    StartScene();
    Prefs::SetInt("coin", 100000);
    MsgBus::_->UpdateCoinText();  // as every change of the balance elsewhere announces it
    UI_InGame::_->ShowShop(true);
    world->Frame();
    ASSERT_EQ(ShopCoins(), "100000");
    SetState(rope ? "toilet" : "", kLockedId, "for sale");
    ShopItemController& row = rope ? static_cast<ShopItemController&>(Rope(kLockedId)) : Character(kLockedId);
    row.Buy();
    world->Frame();
    const std::string left = std::to_string(100000 - row.price);
    EXPECT_EQ(ShopCoins(), left);
    UI_stack::_->Pop();  // the back key
    world->Frame();
    EXPECT_EQ(ShopCoins(), left);
    std::string hud;
    for (auto& root : world->roots())
      for (auto* t : root->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->name == "HudCoinText") hud = t->text;
    EXPECT_EQ(hud, left) << "the play screen's label too";
    EXPECT_EQ(Prefs::GetInt("coin"), 100000 - row.price);
  }
}

TEST_F(ShopTest, TheListsOpenScrolledToTheAppliedItems) {
  Prefs::SetInt("shop-item-selected", 7);
  Prefs::SetInt("shop-toilet-selected", 3);
  const engine::Vec2 restCharacters = shop().layout->anchoredPosition;
  const engine::Vec2 restRopes = shop().layoutToiletShop->anchoredPosition;
  UI_InGame::_->ShowShop(true);
  EXPECT_EQ(shop().layout->anchoredPosition, (engine::Vec2{restCharacters.x, 700}));
  EXPECT_EQ(shop().layoutToiletShop->anchoredPosition, (engine::Vec2{restRopes.x, 300}));
  world->Frame();

  // On screen: the applied row starts at the list's top edge.
  const auto* list = shop().layout->gameObject()->parent()->GetComponent<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->scrollOffset(), (engine::Vec2{0, 700}));
  const engine::Rect viewport = list->gameObject()->GetComponent<engine::RectTransform>()->canvasRect();
  const engine::Rect row = Character(7).gameObject()->GetComponent<engine::RectTransform>()->canvasRect();
  EXPECT_NEAR(row.y + row.height, viewport.y + viewport.height - 4, 0.01) << "4 units of margin above a row";
  UI_InGame::_->shopTabView->SelectTab(1);
  world->Frame();
  const auto* ropes = shop().layoutToiletShop->gameObject()->parent()->GetComponent<engine::ScrollRect>();
  EXPECT_EQ(ropes->scrollOffset(), (engine::Vec2{0, 300}));
}

TEST_F(ShopTest, TheDailyCoinVideosPayMoreEachTimeUntilTheDayIsSpent) {
  Prefs::SetInt("coin", 0);
  UI_InGame::_->ShowShop(true);
  const int paid[] = {500, 700, 900, 1100, 1300};
  int coins = 0;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("video " + std::to_string(k + 1));
    EXPECT_EQ(shop().dailyRvText->text, "Daily: " + std::to_string(k) + "/5");
    EXPECT_EQ(shop().rvButtonText->text, "<sprite=1>  +" + std::to_string(paid[k]) + " <sprite=0>");
    EXPECT_TRUE(shop().rvButton->interactable);
    ads.Answer(ShowResult::Finished);
    shop().AddCoinFromWatchAds();
    coins += paid[k];
    EXPECT_EQ(Prefs::GetInt("coin"), coins);
    EXPECT_EQ(Prefs::GetInt("ShopCoinRVCount"), k + 1);
  }
  EXPECT_EQ(shop().dailyRvText->text, "Daily: 5/5");
  EXPECT_FALSE(shop().rvButton->interactable);
  EXPECT_EQ(shop().rvButtonText->text, "<sprite=1>  +500 <sprite=0>")
      << "what the next day's first video pays";

  ads.Answer(ShowResult::Finished);
  shop().AddCoinFromWatchAds();
  EXPECT_EQ(Prefs::GetInt("coin"), coins) << "a spent day pays nothing more";
  UI_InGame::_->ShowShop(false);
  UI_InGame::_->ShowShop(true);
  EXPECT_EQ(shop().dailyRvText->text, "Daily: 5/5") << "reopening the shop keeps the day's count";
}

TEST_F(ShopTest, VideosThatDoNotFinishPayAndUnlockNothing) {
  for (const ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
    const std::string line = result == ShowResult::Skipped ? "Ads skipped" : "Ads failed";
    SCOPED_TRACE(line);
    StartScene();
    engine::LogCapture log;
    Prefs::SetInt("coin", 0);
    SetState("", kLockedId, "locked");
    ads.Answer(result);
    Character(kLockedId).Unlock();
    ads.Answer(result);
    shop().AddCoinFromWatchAds();
    EXPECT_EQ(Prefs::GetInt("unlocked-" + std::to_string(kLockedId)), 0);
    EXPECT_EQ(Prefs::GetInt("coin"), 0);
    EXPECT_EQ(Prefs::GetInt("ShopCoinRVCount"), 0);
    EXPECT_EQ(log.Count(line), 2);
  }
}

TEST_F(ShopTest, AFinishedUnlockVideoOffersTheItemForSale) {
  SetState("", kLockedId, "locked");
  shop().selectedId = kLockedId;
  shop().SetSelected();
  ASSERT_TRUE(Shown(Character(kLockedId).UnlockButton));
  ads.Answer(ShowResult::Finished);
  Character(kLockedId).Unlock();
  EXPECT_EQ(Prefs::GetInt("unlocked-" + std::to_string(kLockedId)), 1);
  EXPECT_EQ(Prefs::GetInt("bought-" + std::to_string(kLockedId)), 0);
  EXPECT_FALSE(Shown(Character(kLockedId).UnlockButton));
  EXPECT_TRUE(Shown(Character(kLockedId).BuyButton));
}

TEST_F(ShopTest, ALockedCharacterIsTriedOnInThePreviewOnly) {
  const std::string worn = SkinOf(*shop().charactorAnim);
  SetState("", kLockedId, "locked");
  shop().selectedId = kLockedId;
  shop().SetSelected();
  const std::string skin = shop().data->GetItem(kLockedId)->skinId;
  const engine::SkinData* preview = shop().charactorShow->skeleton()->skeleton()->skin();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->name, skin);
  EXPECT_EQ(SkinOf(*shop().charactorAnim), worn);
  EXPECT_EQ(Prefs::GetInt("shop-item-selected"), 0);
  EXPECT_EQ(Prefs::GetString("CharactorSkin", "boy"), "boy");
}

TEST_F(ShopTest, ARopeSkinReplacesEverythingOfTheOneBefore) {
  // Each step applies the first catalogue rope of its kind; the line must then show that skin's
  // part and the shop's default for the other part, with the texture mode of the kind.
  const ShopToiletInfo* colour = nullptr;
  const ShopToiletInfo* material = nullptr;
  for (const ShopToiletInfo& e : shop().dataToilets->data) {
    if (!colour && e.type == RopeTextureType::color) colour = &e;
    if (!material && e.type == RopeTextureType::material) material = &e;
  }
  ASSERT_TRUE(colour && material);
  const auto* line = shop().line.get();
  for (const ShopToiletInfo* skin : {material, colour, material, colour}) {
    shop().SetToiletSkin(*skin);
    if (skin == colour) {
      EXPECT_EQ(line->colorGradient, colour->colors);
      ASSERT_EQ(line->materials.size(), shop().defaultMaterials.size());
      EXPECT_EQ(line->materials.front().TextureKey(), shop().defaultMaterials.front().TextureKey());
      EXPECT_EQ(line->textureMode, engine::LineTextureMode::RepeatPerSegment);
    } else {
      EXPECT_EQ(line->colorGradient, shop().defaultColors);
      EXPECT_EQ(line->materials.front().TextureKey(), material->materials.front().TextureKey());
      EXPECT_EQ(line->textureMode, engine::LineTextureMode::Tile);
    }
  }
}

}  // namespace
