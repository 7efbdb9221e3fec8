// The shop panel: two lists of item widgets built from the skin catalogues at start (characters
// and ropes, 100 canvas units a row), the highlighted item with its preview (the figure wearing a
// character skin, or the rope's picture), applying owned skins to the in-game character and the
// rope line, and the daily coin video. It owns the skin ownership and selection keys:
//   "unlocked-{id}", "bought-{id}", "unlocked-toilet{id}", "bought-toilet{id}" (1 = yes),
//   "shop-item-selected", "shop-toilet-selected" (ids), "CharactorSkin" (the applied skin's name).
// The panel shows and hides through its canvas group; the widgets live as long as the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateAsset.h"
#include "engine/core/Vec2.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/ads/IAdsClient.h"
#include "game/characters/BaseAnimSpine.h"
#include "game/characters/BaseGraphicSpine.h"
#include "game/shop/ShopItemData.h"
#include "game/shop/ShopToiletData.h"

class ShopItemController;
class ShopToiletItem;

//   { "type": "Shop", "charactorAnim": "#player", "line": "#line", "defaultMaterials": [ … ],
//     "defaultColors": ["#ffffff"], "layout": "#characterContent", "itemTemplate": "#characterItem",
//     "data": "shop/characters.json", "layoutToiletShop": "#ropeContent",
//     "itemToiletTemplate": "#ropeItem", "dataToilets": "shop/ropes.json", "charactorShow": "#figure",
//     "ropeShow": "#ropePicture", "dailyRvText": "#daily", "rvButtonText": "#rvCaption",
//     "rvButton": "#rvButton", "coinFlySrc": "#rvButton", "coinFlyDst": "#shopCoinIcon" }
class Shop : public engine::Component {
 public:
  using ShowResult = Vantor::Scripts::Business::Context::AdsClient::ShowResult;

  static constexpr int kItemPitch = 100;  // canvas units from one widget's top to the next one's

  static engine::Ref<Shop> _;

  engine::Ref<engine::CanvasGroup> cg;                 // the panel's own group, taken at start
  engine::Ref<BaseAnimSpine> charactorAnim;            // optional: the in-game character
  engine::Ref<engine::LineRenderer> line;              // optional: the rope line rope skins restyle
  std::vector<engine::Material> defaultMaterials;      // under a colour skin
  engine::Gradient defaultColors;                      // over a material skin
  engine::Ref<engine::RectTransform> layout;           // content of the character list
  engine::TemplateAsset itemTemplate;                  // a character widget (a ShopItemController)
  engine::Asset<ShopItemData> data;                    // the character catalogue
  int selectedId = 0;                                  // the highlighted character
  std::vector<engine::Ref<ShopItemController>> items;  // character widgets, catalogue order
  engine::Ref<ShopItemController> currentSelectedItem;
  engine::Ref<engine::RectTransform> layoutToiletShop;   // content of the rope list
  engine::TemplateAsset itemToiletTemplate;              // a rope widget (a ShopToiletItem)
  engine::Asset<ShopToiletData> dataToilets;             // the rope catalogue
  int selectedToiletId = 0;                              // the highlighted rope
  std::vector<engine::Ref<ShopToiletItem>> toiletItems;  // rope widgets, catalogue order
  engine::Ref<ShopToiletItem> currentSelectedToilet;
  engine::Ref<BaseGraphicSpine> charactorShow;  // optional: the preview figure
  engine::Ref<engine::UIImage> ropeShow;        // optional: the rope preview picture
  engine::Ref<engine::GameObject> coinFlySrc;   // optional: where the coin video's coins start
  engine::Ref<engine::GameObject> coinFlyDst;   // optional: where they land
  engine::Ref<engine::Text> dailyRvText;        // "Daily: {0}/{1}"
  engine::Ref<engine::Text> rvButtonText;       // the coin video button's caption
  engine::Ref<engine::Button> rvButton;         // optional: without it no daily video shows
  int startRvCoin = 500;                        // coins of the first coin video of a day
  int rvCoinStep = 200;                         // added for each video already watched that day
  engine::Vec2 startContentAnchorCharactor;     // layout's anchored position at start
  engine::Vec2 startContentAnchorToilet;        // layoutToiletShop's anchored position at start

  // Opens (scrolled to the highlighted items, pushed on the panel stack) or closes the panel.
  void ShowShop(bool isShow, engine::GameObject* refObj);
  // Every widget refreshed without highlight, characters then ropes.
  void ResetOnShowShop();
  // Reads the stored selections into selectedId and selectedToiletId.
  void GetSelected();
  // Highlights selectedId, previews it, and applies and stores it when owned.
  void SetSelected();
  // Highlights selectedToiletId, previews it, and applies and stores it when owned.
  void SetToiletSelected();
  // Dresses the in-game character and tells every skin listener on the bus.
  void SetCharactorSkin(std::string id);
  // Restyles the rope line with a rope skin.
  void SetToiletSkin(const ShopToiletInfo& rope);
  void CoinFly();
  // Owns every skin of both catalogues (a developer's tool; widgets are not refreshed).
  void UnlockAllItems();
  // The daily coin video's captions and button; `isUpdateCount`: one more video was watched.
  void UpdateRvButtonState(bool isUpdateCount);
  void GetRvCoin();
  void AddCoinFromWatchAds();

  int rvCoin() const { return _rvCoin; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Builds one widget per entry under `content`, rows kItemPitch apart, and sizes the content.
  template <class Widget, class Catalogue, class Lookup>
  std::vector<engine::Ref<Widget>> BuildList(engine::RectTransform* content,
                                             const engine::TemplateAsset& widget, const Catalogue& catalogue,
                                             Lookup entryAt);
  // Moves a list's content so row `id` starts at the top; returns the y it moved to.
  float ScrollTo(engine::RectTransform* content, float restX, int id);
  // A newly worn row takes the mark: the row worn before shows as not worn.
  static void TakeMarkOff(ShopItemController* wornBefore, ShopItemController* wornNow);
  ShopItemController* ItemWidget(int id) const;
  ShopToiletItem* ToiletWidget(int id) const;
  void OnCoinVideo(ShowResult result);

  int _rvCoin = 500;  // what the next coin video pays
};
