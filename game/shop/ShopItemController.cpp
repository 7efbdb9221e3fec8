// An item widget's look by state (locked / for sale / owned, highlighted or not), and buying,
// unlocking and applying a character skin.
#include "game/shop/ShopItemController.h"

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "game/ads/VideoWatched.h"
#include "game/analytics/Analytics.h"
#include "game/app/SoundController.h"
#include "game/core/GameController.h"
#include "game/core/MsgBus.h"
#include "game/shop/Shop.h"

using engine::Prefs;
using Vantor::Scripts::Business::Context::AdsClient::AdsClients;

// Accepts exactly two strings, owned prefix first: ["bought-", "unlocked-"] gives item 3 the keys
// "bought-3" and "unlocked-3". The order matters because OwnedKey and UnlockedKey pick their
// prefix by position.
engine::FieldMaker<PrefPrefixes> engine::FieldTraits<PrefPrefixes>::Parse(const nlohmann::json& j,
                                                                          LoadContext&) {
  // The array and size tests come first, so j[0] and j[1] are only read when they exist.
  if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string())
    throw FieldError("expected [owned prefix, unlocked prefix], two strings");
  return Constant(PrefPrefixes{j[0].get<std::string>(), j[1].get<std::string>()});
}

namespace {

// A part left unset in the widget's data is skipped, so a widget may lack it.
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

// Switches the component's whole game object, so a button goes together with its caption and
// picture.
template <class C>
void ShowObjectOf(const engine::Ref<C>& component, bool show) {
  if (component) component->gameObject()->SetActive(show);
}

}  // namespace

// The id must be stored before the read, since UnlockedKey is built from it. The look is not
// refreshed here.
void ShopItemController::SetID(int id) {
  _id = id;
  isUnlocked = Prefs::GetInt(UnlockedKey(), 0) == 1;
}

bool ShopItemController::IsOwned() const { return Prefs::GetInt(OwnedKey(), 0) == 1; }

// With no stored selection the default 0 makes item 0 the worn one, but only if it is owned.
bool ShopItemController::IsWorn() const { return IsOwned() && Prefs::GetInt("shop-item-selected", 0) == _id; }

// An empty name keeps the text already on the widget, while the price is replaced in every case.
void ShopItemController::Setup(const engine::SpriteRef& itemSprite, int itemPrice, const std::string& name) {
  if (itemImage) itemImage->sprite = itemSprite;
  price = itemPrice;
  if (!name.empty() && itemName) itemName->text = name;
}

// Relies on the cached flag, so SetID or SelectItem must have read the store first.
void ShopItemController::UpdateItem() { Show(Item, isUnlocked); }

bool ShopItemController::CheckEnoughCoin() const { return Prefs::GetInt("coin", 0) >= price; }

void ShopItemController::OnSelect() {
  if (!shopController) return;
  // The id goes in first because SetSelected works on whatever selectedId holds.
  shopController->selectedId = _id;
  shopController->SetSelected();
  if (SoundController::_) SoundController::_->PlayButtonSound();
}

// Passing false leaves the background sprite as it is; UnSelect is what puts the plain one back.
void ShopItemController::SelectItem(bool isSelectOnClick) {
  if (isSelectOnClick && background) background->sprite = selectSprite;
  isUnlocked = Prefs::GetInt(UnlockedKey(), 0) == 1;
  if (!isUnlocked) {
    // On a locked row the overlay and the unlock button exclude each other: highlighting swaps the
    // first for the second.
    Show(LockBg, !isSelectOnClick);
    Show(Tick, false);
    ShowObjectOf(BuyButton, false);
    ShowObjectOf(UnlockButton, isSelectOnClick);
    return;
  }
  Show(LockBg, false);
  ShowObjectOf(UnlockButton, false);
  if (IsOwned()) {
    // A highlighted owned row is put on as it is highlighted; the worn one keeps its mark while the
    // player looks at others, so the list always says what is worn.
    Show(Tick, isSelectOnClick || IsWorn());
    ShowObjectOf(BuyButton, false);
    return;
  }
  Show(Tick, false);
  ShowObjectOf(BuyButton, true);
  // An item too dear stays on offer with a dead button: at price 500, 499 coins disable it and 500
  // enable it.
  if (BuyButton) BuyButton->interactable = CheckEnoughCoin();
  if (buyText) buyText->text = std::to_string(price) + " <sprite=0>";
}

// Reads the unlocked key afresh and leaves isUnlocked untouched.
void ShopItemController::UnSelect() {
  if (background) background->sprite = unselectSprite;
  Show(Tick, IsWorn());
  const bool unlocked = Prefs::GetInt(UnlockedKey(), 0) == 1;
  ShowObjectOf(BuyButton, unlocked && !IsOwned());
  ShowObjectOf(UnlockButton, false);
  Show(LockBg, !unlocked);
}

// Too few coins return before any write. With 700 coins, a price of 500 and 300 spent so far, 200
// coins remain and "TotalSpent" becomes 800.
bool ShopItemController::Pay() {
  const int coins = Prefs::GetInt("coin", 0);
  if (coins < price) return false;
  Prefs::SetInt("coin", coins - price);
  Prefs::SetInt(OwnedKey(), 1);
  const int spent = GameController::SaturatingAdd(Prefs::GetInt("TotalSpent", 0), price);
  Prefs::SetInt("TotalSpent", spent);
  Analytics::LogTotalSpent(std::to_string(spent));
  return true;
}

void ShopItemController::ShowBought() {
  Show(Tick, true);
  ShowObjectOf(BuyButton, false);
  ShowObjectOf(UnlockButton, false);
}

void ShopItemController::Buy() {
  // Coins, "TotalSpent", ownership and the worn skin in one commit: kept whole or not at all.
  Prefs::Batch([this] {
    if (!Pay()) return;
    if (MsgBus::_) MsgBus::_->UpdateCoinText();
    ShowBought();
    if (!shopController) {  // the purchase stands; only the display and the skin wait
      engine::Log::Error("no shop controller");
      return;
    }
    // Runs after Pay has stored ownership and before the refresh, so the widgets redraw their
    // marks from the new selection.
    ApplyItem();
    shopController->selectedId = _id;
    // The reset refreshes rows without highlight, so SetSelected has to follow it to highlight the
    // bought one.
    shopController->ResetOnShowShop();
    shopController->SetSelected();
  });
}

void ShopItemController::Unlock() {
  engine::Ref<ShopItemController> self = this;  // the answer may come after the widget is gone
  AdsClients::Current().ShowRewardedVideo(adsKey, [self](ShowResult result) {
    if (self) self->OnUnlockResult(result);
  });
}

void ShopItemController::OnUnlockResult(ShowResult result) {
  engine::Log::Info(adsKey);
  if (!VideoWatched(result)) return;
  // Written before SelectItem, which reads this key again and would otherwise draw the item as
  // locked.
  Prefs::SetInt(UnlockedKey(), 1);
  isUnlocked = true;
  if (buyText) buyText->text = std::to_string(price) + " <sprite=0>";
  SelectItem(true);  // now offered for sale
}

// Without a shop, a catalogue or an entry for the id, both the skin and the stored selection stay
// as they were. Ownership is not checked here; IsWorn does that when the mark is drawn.
void ShopItemController::ApplyItem() {
  if (!shopController || !shopController->data) return;
  const ShopItemInfo* entry = shopController->data->GetItem(_id);
  if (!entry) return;
  shopController->SetCharactorSkin(entry->skinId);
  Prefs::SetInt("shop-item-selected", _id);
}

void ShopItemController::Register(engine::ComponentRegistry& registry) {
  auto type = registry.Add<ShopItemController>("ShopItemController");
  RegisterFields(type);
}
