// The shop on the real scene: an item row's look in each state, buying (with exactly the price, and
// one coin short, and by a row that has lost its shop), when the coin label catches up, the lists
// opening scrolled to the applied items, the daily coin video's payouts and captions, the worn
// item's mark and the preview while other items are tried on or coins are fetched, the tab bar,
// trying on a locked skin, unlocking by video, owning everything at once, a stored selection the
// catalogue lacks, and the rope line's look after colour and material skins. The first-run grant
// is tested on a shop of its own (the game's start-up grant comes first in the real scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/MsgBus.h"
#include "game/shop/RewardUnlockPanel.h"
#include "game/shop/ShopFixture.h"
#include "game/shop/TabView.h"
#include "game/ui/UI_stack.h"

namespace {

using engine::Prefs;
using lasso::test::ShopFixture;
using lasso::test::ShowResult;

constexpr int kLockedId = 55;  // past the start-up grant, so the test decides its state

// "locked", "for sale", "owned", or "worn" (owned and its list's stored selection).
void SetState(const std::string& prefix, int id, const std::string& state) {
  const bool owned = state == "owned" || state == "worn";
  Prefs::SetInt("unlocked-" + prefix + std::to_string(id), state == "locked" ? 0 : 1);
  Prefs::SetInt("bought-" + prefix + std::to_string(id), owned ? 1 : 0);
  const std::string selection = prefix.empty() ? "shop-item-selected" : "shop-toilet-selected";
  if (state == "worn") Prefs::SetInt(selection, id);
  if (state != "worn" && Prefs::GetInt(selection, 0) == id) Prefs::SetInt(selection, 0);
}

// A skeleton with no skin set gives "", so a comparison fails instead of reading through null.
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
      {"worn", false, 99999, false, true, false, false, false},  // the mark stays on the worn one
      {"worn", true, 99999, false, true, false, false, false},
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
    // Both selections go back to 0 before the scene is built, so the item bought in the previous
    // case is not already on, and a refused purchase can be recognised by a selection that is
    // still 0.
    Prefs::SetInt("shop-item-selected", 0);
    Prefs::SetInt("shop-toilet-selected", 0);
    StartScene();
    const bool rope = std::string(c.kind) == "rope";
    const std::string prefix = rope ? "toilet" : "";
    SetState(prefix, kLockedId, "for sale");
    ShopItemController& row = rope ? static_cast<ShopItemController&>(Rope(kLockedId)) : Character(kLockedId);
    const int price = row.price;
    // A free item would make "one coin short" a negative balance and let a purchase that takes
    // nothing pass.
    ASSERT_GT(price, 1000);
    Prefs::SetInt("coin", price - c.shortBy);
    Prefs::SetInt("TotalSpent", 250);
    // The report list is compared as a whole below, so whatever was recorded before the purchase
    // has to go first.
    analytics.services.Clear();
    const auto* line = shop().line.get();
    // The line is a pointer to the live object, while the materials are copied by value; the copy
    // keeps the look from before the purchase for the comparison at the end.
    const auto materialsBefore = line->materials;

    row.Buy();

    const std::string key = "bought-" + prefix + std::to_string(kLockedId);
    const std::string selection = rope ? "shop-toilet-selected" : "shop-item-selected";
    if (c.shortBy > 0) {
      // Both failing cases are short by 1, so an untouched balance is price - 1.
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
    // Exactly one report, and it carries the new running total, not the price: at a price of 2000
    // it would read 2250.
    EXPECT_EQ(Events("property total_spent"),
              std::vector<std::string>{"property total_spent=" + std::to_string(250 + price)});
    EXPECT_EQ(Prefs::GetInt(selection), kLockedId) << "a bought skin is put on";
    EXPECT_TRUE(Shown(row.Tick));
    EXPECT_FALSE(Shown(row.BuyButton));
    if (rope) {
      const ShopToiletInfo& entry = *shop().dataToilets->GetToiletItem(kLockedId);
      // A rope shows either a gradient or materials, so the entry's type decides which part of the
      // line is compared.
      if (entry.type == RopeTextureType::color)
        EXPECT_EQ(line->colorGradient, entry.colors);
      else
        EXPECT_EQ(line->materials.front().name, entry.materials.front().name);
    } else {
      // A worn character is recorded twice, as the selected id and as the skin's name, and the
      // model in the scene must agree with both.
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

// Rows are 100 units apart, so character 7 scrolls its list to 700 and rope 3 to 300, with x left
// as it was. The selections are stored after the scene was built, so opening the shop has to read
// them afresh.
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
  // Canvas y grows upward, so y + height is a top edge. The row's top lies 4 units below the
  // viewport's.
  EXPECT_NEAR(row.y + row.height, viewport.y + viewport.height - 4, 0.01) << "4 units of margin above a row";
  UI_InGame::_->shopTabView->SelectTab(1);
  world->Frame();
  const auto* ropes = shop().layoutToiletShop->gameObject()->parent()->GetComponent<engine::ScrollRect>();
  EXPECT_EQ(ropes->scrollOffset(), (engine::Vec2{0, 300}));
}

TEST_F(ShopTest, TheDailyCoinVideosPayMoreEachTimeUntilTheDayIsSpent) {
  Prefs::SetInt("coin", 0);
  UI_InGame::_->ShowShop(true);
  // Each video pays 200 more than the last, starting at 500; the five add up to 4500.
  const int paid[] = {500, 700, 900, 1100, 1300};
  int coins = 0;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("video " + std::to_string(k + 1));
    // Both captions are read before the video: the count is of videos already watched, the amount
    // is what the next one pays. With two watched they say 2/5 and +900.
    EXPECT_EQ(shop().dailyRvText->text, "Daily: " + std::to_string(k) + "/5");
    EXPECT_EQ(shop().rvButtonText->text, "<sprite=1>  +" + std::to_string(paid[k]) + " <sprite=0>");
    EXPECT_TRUE(shop().rvButton->interactable);
    // The outcome is scripted before the call that plays the video, since the payout is checked
    // straight after it with no frame in between.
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

  // Calls the payout directly, past the disabled button, so the limit has to hold in the method as
  // well.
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
    // Opened after the scene start, so the count below covers just the two videos of this round,
    // one for the unlock and one for the coins.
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
  // The unlock button shows only on a highlighted row, so the locked item is made the shop's
  // selection first.
  shop().selectedId = kLockedId;
  shop().SetSelected();
  ASSERT_TRUE(Shown(Character(kLockedId).UnlockButton));
  ads.Answer(ShowResult::Finished);
  Character(kLockedId).Unlock();
  // The video moves the item one step, from locked to for sale; it still has to be bought. The
  // buttons must swap without the test selecting the row again.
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
  // The preview has its own skeleton, apart from the character in the scene, so the two can wear
  // different skins.
  const engine::SkinData* preview = shop().charactorShow->skeleton()->skeleton()->skin();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->name, skin);
  EXPECT_EQ(SkinOf(*shop().charactorAnim), worn);
  EXPECT_EQ(Prefs::GetInt("shop-item-selected"), 0);
  // The default makes this hold both when no skin name was ever stored and when the starter's was.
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
  // Both pointers stay null if the catalogue lacks a kind, and the steps below read through them.
  ASSERT_TRUE(colour && material);
  const auto* line = shop().line.get();
  // The order covers the change from material to colour and back again, so a part left over from
  // either kind would show in the following step.
  for (const ShopToiletInfo* skin : {material, colour, material, colour}) {
    shop().SetToiletSkin(*skin);
    if (skin == colour) {
      EXPECT_EQ(line->colorGradient, colour->colors);
      // The count is compared too, as the check of the first material alone would miss extra ones
      // left from the skin before.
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

// Looking at other rows never takes the mark off the worn one: a locked row tried on, a row for sale
// looked at, and then an owned row highlighted, which puts it on and moves the mark to it.
TEST_F(ShopTest, TheWornItemKeepsItsMarkWhileOthersAreLookedAt) {
  for (const bool rope : {false, true}) {
    SCOPED_TRACE(rope ? "ropes" : "characters");
    const std::string prefix = rope ? "toilet" : "";
    auto row = [&](int id) -> ShopItemController& {
      return rope ? static_cast<ShopItemController&>(Rope(id)) : Character(id);
    };
    SetState(prefix, 3, "worn");
    SetState(prefix, kLockedId, "locked");
    SetState(prefix, kLockedId + 1, "for sale");
    UI_InGame::_->ShowShop(true);
    UI_InGame::_->shopTabView->SelectTab(rope ? 1 : 0);
    ASSERT_TRUE(Shown(row(3).Tick));

    row(kLockedId).OnSelect();
    EXPECT_TRUE(Shown(row(kLockedId).UnlockButton)) << "the locked row offers its video";
    EXPECT_FALSE(Shown(row(kLockedId).Tick));
    EXPECT_TRUE(Shown(row(3).Tick)) << "still worn";
    row(kLockedId + 1).OnSelect();
    EXPECT_TRUE(Shown(row(3).Tick));
    EXPECT_FALSE(Shown(row(kLockedId + 1).Tick));

    row(7).OnSelect();  // owned (the start-up grant): put on
    EXPECT_EQ(Prefs::GetInt(rope ? "shop-toilet-selected" : "shop-item-selected"), 7);
    EXPECT_TRUE(Shown(row(7).Tick));
    EXPECT_FALSE(Shown(row(3).Tick)) << "one mark in a list";
    UI_InGame::_->ShowShop(false);
  }
}

// The daily coin video refreshes the purchase offers; the open tab keeps its preview and its
// highlighted row, and both lists keep the mark on what is worn.
TEST_F(ShopTest, ACoinVideoLeavesThePreviewAndTheMarksAsTheyWere) {
  for (const int tab : {1, 0}) {
    SCOPED_TRACE(tab == 1 ? "on the ropes tab" : "on the characters tab");
    StartScene();
    SetState("", kLockedId, "locked");
    SetState("toilet", kLockedId, "locked");
    UI_InGame::_->ShowShop(true);
    UI_InGame::_->shopTabView->SelectTab(tab);
    ShopItemController& tried =
        tab == 1 ? static_cast<ShopItemController&>(Rope(kLockedId)) : Character(kLockedId);
    tried.OnSelect();
    const int videos = Prefs::GetInt("ShopCoinRVCount");
    ads.Answer(ShowResult::Finished);
    shop().AddCoinFromWatchAds();
    ASSERT_EQ(Prefs::GetInt("ShopCoinRVCount"), videos + 1) << "the video paid";

    EXPECT_EQ(Shown(shop().ropeShow), tab == 1);
    EXPECT_EQ(Shown(shop().charactorShow), tab == 0);
    if (tab == 1) {
      EXPECT_TRUE(shop().ropeShow->sprite == shop().dataToilets->GetToiletItem(kLockedId)->itemThumb);
    } else {
      const engine::SkinData* preview = shop().charactorShow->skeleton()->skeleton()->skin();
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->name, shop().data->GetItem(kLockedId)->skinId);
    }
    EXPECT_TRUE(Shown(tried.UnlockButton)) << "the row looked at is still the highlighted one";
    EXPECT_TRUE(tried.background->sprite == tried.selectSprite);
    EXPECT_TRUE(Shown(Rope(0).Tick)) << "the worn rope";
    EXPECT_TRUE(Shown(Character(0).Tick)) << "the worn character";
  }
}

TEST_F(ShopTest, TheTabBarShowsOneListAndLetsTheOtherTabBePressed) {
  TabView& bar = *UI_InGame::_->shopTabView;
  ASSERT_EQ(bar.buttons.size(), 2u);
  ASSERT_EQ(bar.tabs.size(), 2u);
  EXPECT_FALSE(bar.buttons[0]->interactable) << "the first tab is the current one from the start";
  EXPECT_TRUE(bar.buttons[1]->interactable);
  UI_InGame::_->ShowShop(true);
  for (const int index : {1, 0, 1, 1}) {
    SCOPED_TRACE("tab " + std::to_string(index));
    bar.SelectTab(index);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(bar.buttons[i]->interactable, i != index) << "button " << i;
      EXPECT_EQ(bar.tabs[i]->activeSelf(), i == index) << "list " << i;
    }
    // Each tab's bound action shows its own kind in the preview.
    EXPECT_EQ(Shown(shop().ropeShow), index == 1);
    EXPECT_EQ(Shown(shop().charactorShow), index == 0);
  }
  UI_InGame::_->ShowShop(false);
  EXPECT_FALSE(bar.buttons[0]->interactable) << "closing puts the bar back on its first tab";
  EXPECT_TRUE(bar.tabs[0]->activeSelf());
  EXPECT_FALSE(bar.tabs[1]->activeSelf());
}

// A row that has lost its shop still sells: the coins, the ownership and the spending stand, and the
// fault is logged; what is worn, and the stored selection, wait for a shop to put it on.
TEST_F(ShopTest, ARowWithoutItsShopStillSellsAndSaysSo) {
  for (const bool rope : {false, true}) {
    SCOPED_TRACE(rope ? "rope" : "character");
    StartScene();
    const std::string prefix = rope ? "toilet" : "";
    SetState(prefix, kLockedId, "for sale");
    ShopItemController& row = rope ? static_cast<ShopItemController&>(Rope(kLockedId)) : Character(kLockedId);
    row.shopController = nullptr;
    Prefs::SetInt("coin", row.price + 5);
    Prefs::SetInt("TotalSpent", 40);
    const std::string skin = SkinOf(*shop().charactorAnim);
    const auto materials = shop().line->materials;
    const auto colours = shop().line->colorGradient;
    engine::LogCapture log;

    row.Buy();

    EXPECT_EQ(Prefs::GetInt("coin"), 5);
    EXPECT_EQ(Prefs::GetInt("bought-" + prefix + std::to_string(kLockedId)), 1);
    EXPECT_EQ(Prefs::GetInt("TotalSpent"), 40 + row.price);
    EXPECT_EQ(log.Count("no shop controller"), 1);
    EXPECT_EQ(Prefs::GetInt(rope ? "shop-toilet-selected" : "shop-item-selected"), 0);
    EXPECT_EQ(SkinOf(*shop().charactorAnim), skin);
    EXPECT_EQ(shop().line->colorGradient, colours);
    ASSERT_EQ(shop().line->materials.size(), materials.size());
    EXPECT_EQ(shop().line->materials.front().TextureKey(), materials.front().TextureKey());
  }
}

TEST_F(ShopTest, UnlockAllItemsOwnsEverySkinOfBothListsAndTheShopShowsItWhenItOpens) {
  SetState("", kLockedId, "locked");
  SetState("toilet", kLockedId + 1, "for sale");
  auto& reward = *UI_InGame::_->reward;
  ASSERT_GT(reward.GetLockedSkinCount(), 0);

  shop().UnlockAllItems();

  for (int id = 0; id < shop().data->Count(); ++id) {
    EXPECT_EQ(Prefs::GetInt("unlocked-" + std::to_string(id)), 1) << "character " << id;
    EXPECT_EQ(Prefs::GetInt("bought-" + std::to_string(id)), 1) << "character " << id;
  }
  for (int id = 0; id < shop().dataToilets->Count(); ++id) {
    EXPECT_EQ(Prefs::GetInt("unlocked-toilet" + std::to_string(id)), 1) << "rope " << id;
    EXPECT_EQ(Prefs::GetInt("bought-toilet" + std::to_string(id)), 1) << "rope " << id;
  }
  EXPECT_FALSE(Prefs::HasKey("unlocked-" + std::to_string(shop().data->Count()))) << "no id past the list";
  EXPECT_EQ(reward.GetLockedSkinCount(), 0) << "no free skin is left to hand out";
  UI_InGame::_->ShowShop(true);
  auto owned = [&](ShopItemController& row) {
    return !Shown(row.LockBg) && !Shown(row.BuyButton) && !Shown(row.UnlockButton);
  };
  for (auto& row : shop().items) EXPECT_TRUE(owned(*row)) << "character " << row->ID();
  for (auto& row : shop().toiletItems) EXPECT_TRUE(owned(*row)) << "rope " << row->ID();
}

// A selection stored by an older catalogue (or a broken store) names no skin: the shop starts and
// opens all the same, puts nothing on and says which key is wrong.
TEST_F(ShopTest, AStoredSelectionTheCatalogueLacksPutsNothingOn) {
  Prefs::SetInt("shop-item-selected", 5000);
  Prefs::SetInt("shop-toilet-selected", -2);
  Prefs::SetString("CharactorSkin", "boy");
  engine::LogCapture log;
  StartScene();
  EXPECT_EQ(SkinOf(*shop().charactorAnim), "boy");
  EXPECT_EQ(Prefs::GetString("CharactorSkin"), "boy");
  EXPECT_EQ(log.Count("shop-item-selected is 5000, not a character id"), 1);
  EXPECT_EQ(log.Count("shop-toilet-selected is -2, not a rope id"), 1);
  UI_InGame::_->ShowShop(true);
  world->Frame();
  EXPECT_EQ(Prefs::GetInt("shop-item-selected"), 5000) << "nothing is stored in its place";
  Character(3).OnSelect();
  EXPECT_EQ(Prefs::GetInt("shop-item-selected"), 3) << "a tap on an owned row mends it";
}

// The shop's own first-run grant, on a shop with no game around it (in the game scene the start-up
// grant of the game controller comes first): a fresh store owns and wears both starters, and a
// returning player's store is left as it is.
TEST(ShopFirstRunTest, AFreshStoreOwnsAndWearsTheStartersAndALaterStartWritesNothing) {
  const std::vector<std::pair<std::string, int>> granted = {
      {"unlocked-0", 1},       {"bought-0", 1},       {"shop-item-selected", 0},
      {"unlocked-toilet0", 1}, {"bought-toilet0", 1}, {"shop-toilet-selected", 0}};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> before, after;
  } cases[] = {
      {"a fresh store", {}, granted},
      {"a returning player wearing other skins",
       {{"bought-0", 1}, {"shop-item-selected", 7}, {"shop-toilet-selected", 3}},
       {{"bought-0", 1}, {"shop-item-selected", 7}, {"shop-toilet-selected", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MemoryStore store;
    engine::ScopedPrefs prefs{store};
    for (const auto& [key, value] : c.before) Prefs::SetInt(key, value);
    {
      engine::World world;
      world.CreateGameObject("Shop")->AddComponent<Shop>();
      world.Frame();  // the shop starts
    }
    std::vector<std::pair<std::string, int>> stored;
    for (const engine::PrefEntry& e : store.Entries()) stored.emplace_back(e.key, std::stoi(e.value));
    std::sort(stored.begin(), stored.end());
    auto want = c.after;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(stored, want);
  }
}

}  // namespace
