// The free-skin panel: which locked skins it finds and in what order (every row once, character 0,
// rope 0, character 1, rope 1, …, then the rest of the longer list), handing out the first, and the
// video that makes it owned, what the card shows before and after, and the close actions; on a small
// shop of hand-made rows, and on the real scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/BoundAction.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/GameComponents.h"
#include "game/shop/RewardUnlockPanel.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopFixture.h"
#include "game/shop/ShopToiletItem.h"

namespace {

using engine::Prefs;
using lasso::test::ShopFixture;
using lasso::test::ShowResult;

// A shop with `characters` and `ropes` rows and nothing else, all unlocked unless listed.
class SmallShop : public ::testing::Test {
 protected:
  void Build(int characters, int ropes, const std::vector<std::string>& locked) {
    world.reset();
    world = std::make_unique<engine::World>();
    shopObject = world->CreateGameObject("Shop");
    Shop* shop = shopObject->AddComponent<Shop>();
    for (int i = 0; i < characters; ++i) shop->items.emplace_back(MakeRow<ShopItemController>("c", i));
    for (int i = 0; i < ropes; ++i) shop->toiletItems.emplace_back(MakeRow<ShopToiletItem>("r", i));
    for (const std::string& name : locked) {
      const bool rope = name[0] == 'r';
      Prefs::SetInt((rope ? "unlocked-toilet" : "unlocked-") + name.substr(1), 0);
    }
    panel = world->CreateGameObject("Panel")->AddComponent<RewardUnlockPanel>();
  }
  template <class Widget>
  Widget* MakeRow(const std::string& kind, int id) {
    auto* row = world->CreateGameObject(kind + std::to_string(id), shopObject.get())->AddComponent<Widget>();
    if (kind == "r") row->prefPrefixes = {"bought-toilet", "unlocked-toilet"};
    row->SetID(id);
    Prefs::SetInt(row->UnlockedKey(), 1);
    return row;
  }
  std::vector<std::string> Pool() {
    std::vector<std::string> out;
    for (auto& item : panel->skinPool) out.push_back(item ? item->gameObject()->name : "gone");
    return out;
  }

  engine::MemoryStore store;
  engine::ScopedPrefs prefs{store};
  std::unique_ptr<engine::World> world;
  engine::Ref<engine::GameObject> shopObject;
  engine::Ref<RewardUnlockPanel> panel;
};

TEST_F(SmallShop, EveryRowIsLookedAtOnceCharactersAndRopesTakingTurns) {
  struct Case {
    const char* what;
    int characters, ropes;
    std::vector<std::string> locked;
    std::vector<std::string> pool;
  } cases[] = {
      // The two examples of the 3 + 2 shop: the last character is found, and no row counts twice.
      {"3 + 2, only character 2 locked", 3, 2, {"c2"}, {"c2"}},
      {"3 + 2, only character 1 locked", 3, 2, {"c1"}, {"c1"}},
      {"3 + 2, all locked", 3, 2, {"c0", "c1", "c2", "r0", "r1"}, {"c0", "r0", "c1", "r1", "c2"}},
      {"2 + 4, all locked: the longer rope list ends the order",
       2,
       4,
       {"c0", "c1", "r0", "r1", "r2", "r3"},
       {"c0", "r0", "c1", "r1", "r2", "r3"}},
      {"3 + 2, none locked", 3, 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.characters, c.ropes, c.locked);
    EXPECT_EQ(panel->GetLockedSkinCount(), static_cast<int>(c.pool.size()));
    EXPECT_EQ(Pool(), c.pool);
  }
}

TEST_F(SmallShop, AShopWithoutRopesOrCharactersHasNothingToOffer) {
  Build(3, 0, {"c0"});
  EXPECT_EQ(panel->GetLockedSkinCount(), 0);
  Build(0, 2, {"r0"});
  EXPECT_EQ(panel->GetLockedSkinCount(), 0);
}

class RewardUnlockPanelTest : public ShopFixture {
 protected:
  RewardUnlockPanel& panel() { return *UI_InGame::_->reward; }
  static engine::Rect RectOf(const engine::Component& c) {
    return c.gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  }
  engine::SpriteRef CloseLook() {
    return panel().closeButton->gameObject()->GetComponent<engine::UIImage>()->sprite;
  }
  std::string FigureSkin() {
    const engine::SkinData* skin = panel().skinShow->skeleton()->skeleton()->skin();
    return skin ? skin->name : "";
  }
};

TEST_F(RewardUnlockPanelTest, TheFirstLockedSkinIsHandedOutAndAVideoMakesItOwnedAndWorn) {
  // The start-up grant owns ids 0-49; the first locked row in turn order is character 50.
  ASSERT_EQ(panel().GetLockedSkinCount(), (shop().data->Count() - 50) + (shop().dataToilets->Count() - 50));
  panel().Show(true);
  panel().GetRandomSkin();
  EXPECT_EQ(panel().panelTitle->text, "CHARACTER UNLOCKED");
  EXPECT_EQ(Prefs::GetInt("unlocked-50"), 1) << "for sale even without the video";
  EXPECT_EQ(Prefs::GetInt("bought-50"), 0);
  EXPECT_TRUE(panel().skinImage->sprite == Character(50).itemImage->sprite);
  // The card shows the character wearing it, not a picture beside an undressed one.
  const std::string skin = shop().data->GetItem(50)->skinId;
  ASSERT_TRUE(panel().skinShow);
  EXPECT_TRUE(panel().skinShow->gameObject()->activeSelf());
  EXPECT_FALSE(panel().skinImage->gameObject()->activeSelf());
  EXPECT_EQ(FigureSkin(), skin);
  EXPECT_EQ(panel().closeText->text, "LATER");
  const engine::Rect card = panel().card->screenRect(), figure = RectOf(*panel().skinShow);
  const engine::Rect getAt = RectOf(*panel().getButton), laterAt = RectOf(*panel().closeButton);
  const engine::SpriteRef laterLook = CloseLook();

  ads.Answer(ShowResult::Skipped);
  panel().GetSkin();
  EXPECT_EQ(Prefs::GetInt("bought-50"), 0);
  ads.Answer(ShowResult::Finished);
  panel().GetSkin();
  EXPECT_EQ(Prefs::GetInt("bought-50"), 1);
  EXPECT_EQ(Prefs::GetInt("shop-item-selected"), 50);
  EXPECT_EQ(shop().charactorAnim->GetSkelektonAnim()->skeleton()->skin()->name,
            shop().data->GetItem(50)->skinId);
  EXPECT_EQ(panel().panelTitle->text, "YOU GOT IT");
  EXPECT_FALSE(panel().getButton->gameObject()->activeSelf());
  EXPECT_EQ(FigureSkin(), skin) << "the new skin stays on show";
  EXPECT_EQ(panel().closeText->text, "CONTINUE") << "one button left, and it says what it does";
  // No hole where GET IT was: CONTINUE stands in its place, the card ends as far below it as it did
  // below LATER, its top and the figure stay put, and CONTINUE has an enabled button's colour.
  const engine::Rect owned = panel().card->screenRect(), continueAt = RectOf(*panel().closeButton);
  EXPECT_NEAR(continueAt.center().y, getAt.center().y, 0.01);
  EXPECT_NEAR(continueAt.y - owned.y, laterAt.y - card.y, 0.01);
  EXPECT_NEAR(owned.y + owned.height, card.y + card.height, 0.01);
  EXPECT_LT(owned.height, card.height);
  EXPECT_TRUE(RectOf(*panel().skinShow) == figure);
  EXPECT_FALSE(CloseLook() == laterLook) << "not LATER's grey";

  // The next hand-out is the first rope past the grant: its picture, no figure.
  ASSERT_GT(panel().GetLockedSkinCount(), 0);
  panel().GetRandomSkin();
  EXPECT_EQ(panel().panelTitle->text, "ROPE UNLOCKED");
  EXPECT_EQ(Prefs::GetInt("unlocked-toilet50"), 1);
  EXPECT_TRUE(panel().skinImage->gameObject()->activeSelf());
  EXPECT_TRUE(panel().skinImage->sprite == Rope(50).itemImage->sprite);
  EXPECT_FALSE(panel().skinShow->gameObject()->activeSelf());
  EXPECT_EQ(panel().closeText->text, "LATER");
  // GET IT is back, and the card with it.
  EXPECT_TRUE(panel().card->screenRect() == card);
  EXPECT_TRUE(RectOf(*panel().closeButton) == laterAt);
  EXPECT_TRUE(CloseLook() == laterLook);
}

TEST_F(RewardUnlockPanelTest, TheCloseActionsRunOnceEachTimeThePanelHides) {
  int closed = 0;
  engine::ComponentType::Action count{nullptr, [&](engine::Component&, const nlohmann::json&) { ++closed; }};
  panel().actionWhenClose = {engine::BoundAction(UI_InGame::_.get(), &count, nullptr, "Count")};
  panel().Show(true);
  EXPECT_EQ(closed, 0) << "not on opening";
  panel().Show(false);
  EXPECT_EQ(closed, 1);
  for (int i = 0; i < 200; ++i) world->Frame();  // the close-button delay ends: it runs nothing
  EXPECT_EQ(closed, 1);
  panel().Show(true);
  panel().Show(false);
  EXPECT_EQ(closed, 2);
}

TEST_F(RewardUnlockPanelTest, TheCloseButtonShowsThreeSecondsAfterThePanelOpensOrCloses) {
  auto& close = *panel().closeButton->gameObject();
  constexpr double kFrame = 1.0 / 60;
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show ? "opening" : "closing");
    const double shownAt = world->clock().timeAsDouble();
    panel().Show(show);
    EXPECT_FALSE(close.activeSelf());
    while (world->clock().timeAsDouble() + kFrame < shownAt + 3 - 1e-6) world->Frame();
    EXPECT_FALSE(close.activeSelf()) << "not before 3 s";
    world->Frame();
    EXPECT_TRUE(close.activeSelf());
  }
  EXPECT_EQ(panel().cg->alpha, 0);
  EXPECT_FALSE(panel().cg->blocksRaycasts);
}

}  // namespace
