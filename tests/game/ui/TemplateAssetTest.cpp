// Template fields in scene data (the end screen's coin): a file, an object of the same scene picked
// by id, or an inline object all copy into the same coin; bad values are refused at load time with
// the field named.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/TempDataDir.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"
#include "game/GameComponents.h"
#include "game/core/MsgBus.h"
#include "game/ui/UI_InGame.h"

namespace {

constexpr const char* kCoin =
    R"({"name": "Coin", "components": [{"type": "ShapeRenderer", "sortingOrder": 250}]})";

class TemplateAssetTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameComponents(); }

  // Loads a scene whose UI_InGame names its coin as `coinObj` (JSON text), with a coin object
  // "coinTemplate" of its own; returns the screen controller after its first frame.
  UI_InGame* Load(const std::string& coinObj) {
    data.Write("prefabs/coin.json", kCoin);
    data.Write("scenes/Test.json", R"({"objects": [
      {"name": "Bus", "components": [{"type": "MsgBus"}]},
      {"name": "Holder", "children": [{"id": "coinTemplate", "name": "Coin", "active": false,
        "components": [{"type": "ShapeRenderer", "sortingOrder": 250}]}]},
      {"name": "UI", "components": [{"type": "UI_InGame", "coinObj": )" +
                                       coinObj + R"(}]}]})");
    world.reset();
    world = std::make_unique<engine::World>(engine::WorldOptions{data.path(), nullptr, 0});
    world->LoadScene("Test");
    world->Frame();
    return UI_InGame::_.get();
  }

  engine::test::TempDataDir data;
  std::unique_ptr<engine::World> world;
};

TEST_F(TemplateAssetTest, AFileAnObjectOfTheSceneOrAnInlineObjectAllMakeThePool) {
  const std::string cases[] = {R"("prefabs/coin.json")", R"("#coinTemplate")", kCoin};
  for (const std::string& coinObj : cases) {
    SCOPED_TRACE(coinObj);
    UI_InGame* ui = Load(coinObj);
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->coinObjs.size(), 50u);
    engine::GameObject* coin = ui->coinObjs[0].get();
    EXPECT_EQ(coin->name, "Coin");
    EXPECT_EQ(coin->parent(), nullptr);
    ASSERT_NE(coin->GetComponent<engine::ShapeRenderer>(), nullptr);
    EXPECT_EQ(coin->GetComponent<engine::ShapeRenderer>()->sortingOrder, 250);
  }
}

TEST_F(TemplateAssetTest, ABadCoinIsRefusedNamingTheField) {
  for (const char* coinObj : {R"("prefabs/none.json")", R"("#nowhere")", "12"}) {
    SCOPED_TRACE(coinObj);
    try {
      Load(coinObj);
      ADD_FAILURE() << "the scene loads";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("field 'coinObj'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
