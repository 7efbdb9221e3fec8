// One character item widget of the shop (and the base of the rope widget): shows the item locked,
// for sale or owned from its two store keys, highlighted or not; buys it with coins, unlocks it by
// a rewarded video and applies it. The Shop builds one per catalogue entry and owns the list.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/ads/IAdsClient.h"

class Shop;

// Element 0 the owned-key prefix, element 1 the unlocked-key prefix; a key is prefix + id in decimal.
using PrefPrefixes = std::array<std::string, 2>;

template <>
struct engine::FieldTraits<PrefPrefixes> {
  static FieldMaker<PrefPrefixes> Parse(const nlohmann::json& j, LoadContext& ctx);
};

//   { "type": "ShopItemController", "Item": "#content", "Tick": "#tick", "LockBg": "#lock",
//     "BuyButton": "#buy", "UnlockButton": "#unlock", "buyText": "#price", "background": "#bg",
//     "itemImage": "#thumb", "selectSprite": "sprites/ui.json#item_on", "unselectSprite": "…#item_off" }
// A widget made in data stays inert until the shop gives it its id and itself (Setup, shopController).
class ShopItemController : public engine::Component {
 public:
  using ShowResult = Vantor::Scripts::Business::Context::AdsClient::ShowResult;

  engine::SpriteRef selectSprite;          // background when highlighted
  engine::SpriteRef unselectSprite;        // background when not
  engine::Ref<engine::GameObject> Item;    // the content block
  engine::Ref<engine::GameObject> Tick;    // "applied" mark: on the worn item of its list alone
  engine::Ref<engine::GameObject> LockBg;  // lock overlay
  engine::Ref<engine::Button> BuyButton;
  engine::Ref<engine::Button> UnlockButton;
  engine::Ref<engine::Text> itemName;  // optional
  engine::Ref<engine::Text> buyText;   // "{price} <sprite=0>"
  engine::Ref<engine::UIImage> background;
  engine::Ref<engine::UIImage> itemImage;  // the thumbnail
  bool isUnlocked = false;                 // the unlocked key as last read
  engine::Ref<Shop> shopController;        // set when the shop builds the widget
  int price = 0;                           // coins
  PrefPrefixes prefPrefixes{"bought-", "unlocked-"};
  std::string adsKey = "UnlockCharactorSkin";  // rewarded-video placement of Unlock

  int ID() const { return _id; }
  // Stores the id and reads whether the item is unlocked.
  void SetID(int id);
  std::string OwnedKey() const { return prefPrefixes[0] + std::to_string(_id); }
  std::string UnlockedKey() const { return prefPrefixes[1] + std::to_string(_id); }
  bool IsOwned() const;
  // The skin put on now: owned and its list's stored selection. The Tick marks it, highlighted or not.
  virtual bool IsWorn() const;

  void Setup(const engine::SpriteRef& itemSprite, int price, const std::string& itemName);
  // Shows the content block exactly when unlocked.
  void UpdateItem();
  bool CheckEnoughCoin() const;

  // A tap on the widget: the shop highlights this item.
  virtual void OnSelect();
  // Refreshes the look from the store; `isSelectOnClick`: the widget is the highlighted one.
  virtual void SelectItem(bool isSelectOnClick);
  void UnSelect();
  // Pays `price` coins, owns the item and applies it; nothing with too few coins.
  virtual void Buy();
  // A rewarded video; when it finishes the item is offered for sale.
  virtual void Unlock();
  // Puts the item on (the in-game character, or the rope line) and stores it as the selection.
  virtual void ApplyItem();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  template <class T>
  static engine::ComponentTypeBuilder<T>& RegisterFields(engine::ComponentTypeBuilder<T>& type);

  // Steps of Buy both widget kinds take: pays, owns, counts the spending. False with too few coins.
  bool Pay();
  // Shows the item as just bought: the mark on, both offers off.
  void ShowBought();

 private:
  void OnUnlockResult(ShowResult result);

  int _id = 0;
};

template <class T>
engine::ComponentTypeBuilder<T>& ShopItemController::RegisterFields(engine::ComponentTypeBuilder<T>& type) {
  return type.Field("selectSprite", &ShopItemController::selectSprite)
      .Field("unselectSprite", &ShopItemController::unselectSprite)
      .Field("Item", &ShopItemController::Item)
      .Field("Tick", &ShopItemController::Tick)
      .Field("LockBg", &ShopItemController::LockBg)
      .Field("BuyButton", &ShopItemController::BuyButton)
      .Field("UnlockButton", &ShopItemController::UnlockButton)
      .Field("itemName", &ShopItemController::itemName)
      .Field("buyText", &ShopItemController::buyText)
      .Field("background", &ShopItemController::background)
      .Field("itemImage", &ShopItemController::itemImage)
      .Field("price", &ShopItemController::price)
      .Field("prefPrefixes", &ShopItemController::prefPrefixes)
      .Field("adsKey", &ShopItemController::adsKey)
      .Action("OnSelect", &ShopItemController::OnSelect)
      .Action("Buy", &ShopItemController::Buy)
      .Action("Unlock", &ShopItemController::Unlock);
}
