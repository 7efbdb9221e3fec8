// The shop's start (first-run grant, the two lists, the stored skins put on), highlighting and
// applying, opening and closing, and the daily coin video.
#include "game/shop/Shop.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/VideoWatched.h"
#include "game/core/GameController.h"
#include "game/core/MsgBus.h"
#include "game/shop/DailyTimeChecker.h"
#include "game/shop/ShopItemController.h"
#include "game/shop/ShopToiletItem.h"
#include "game/ui/UI_InGame.h"
#include "game/ui/UI_stack.h"

using engine::Prefs;
using Vantor::Scripts::Business::Context::AdsClient::AdsClients;

engine::Ref<Shop> Shop::_;

namespace {

template <class C>
void ShowObjectOf(const engine::Ref<C>& component, bool show) {
  if (component) component->gameObject()->SetActive(show);
}

// The group's look and input together, as the panel shows or hides.
void ShowGroup(engine::CanvasGroup* group, bool show) {
  if (!group) return;
  group->alpha = show ? 1.0f : 0.0f;
  group->interactable = show;
  group->blocksRaycasts = show;
}

// Coin videos a day; a negative allowance in data counts as none (and keeps the arithmetic whole).
int DailyAllowance() {
  // Without a checker in the scene the allowance falls back to 5, the checker's own default.
  const int n = DailyTimeChecker::_ ? DailyTimeChecker::_->NumberOfShopCoinRV : 5;
  return std::max(n, 0);
}

}  // namespace

void Shop::Awake() {
  // The first shop to wake takes the shared slot and a later one leaves it alone. Other code, such
  // as the reward panel, reaches the item lists through it.
  if (!_) _ = this;
}

void Shop::Start() {
  cg = gameObject()->GetComponent<engine::CanvasGroup>();
  if (Prefs::GetInt("bought-0", 0) == 0) {  // a fresh install owns and wears the starter skins
    Prefs::Batch([] {
      Prefs::SetInt("unlocked-0", 1);
      Prefs::SetInt("bought-0", 1);
      Prefs::SetInt("shop-item-selected", 0);
      Prefs::SetInt("unlocked-toilet0", 1);
      Prefs::SetInt("bought-toilet0", 1);
      Prefs::SetInt("shop-toilet-selected", 0);
    });
  }
  if (layout) {  // placeholders the scene left in the character list
    std::vector<engine::GameObject*> placeholders;
    for (auto& child : layout->gameObject()->children()) placeholders.push_back(child.get());
    for (engine::GameObject* child : placeholders) world().Destroy(child);
  }
  if (layout) startContentAnchorCharactor = layout->anchoredPosition;
  if (layoutToiletShop) startContentAnchorToilet = layoutToiletShop->anchoredPosition;
  if (data)
    items = BuildList<ShopItemController>(layout.get(), itemTemplate, *data,
                                          [](const ShopItemData& d, int id) { return d.GetItem(id); });
  if (dataToilets)
    toiletItems =
        BuildList<ShopToiletItem>(layoutToiletShop.get(), itemToiletTemplate, *dataToilets,
                                  [](const ShopToiletData& d, int id) { return d.GetToiletItem(id); });
  GetSelected();
  SetSelected();
  SetToiletSelected();
}

// Makes one widget per catalogue entry under `content`. The id is the entry's index: it names the
// row, sets its offset and goes to the widget through SetID. Returns an empty list when the
// content or the template is missing.
template <class Widget, class Catalogue, class Lookup>
std::vector<engine::Ref<Widget>> Shop::BuildList(engine::RectTransform* content,
                                                 const engine::TemplateAsset& widget,
                                                 const Catalogue& catalogue, Lookup entryAt) {
  std::vector<engine::Ref<Widget>> out;
  if (!content || !widget) return out;
  for (int id = 0; id < catalogue.Count(); ++id) {
    engine::GameObject* copy = world().Instantiate(*widget, content->gameObject());
    if (!copy) continue;  // a widget that removed itself as it woke lists nothing
    copy->name += std::to_string(id);  // journeys and logs can tell the rows apart
    if (auto* rect = copy->GetComponent<engine::RectTransform>())
      rect->anchoredPosition.y -= static_cast<float>(id) * kItemPitch;
    Widget* item = copy->GetComponent<Widget>();
    if (!item) continue;  // left in place, not listed
    // Used without a null test, so the lookup must find an entry for every id from 0 to Count() -
    // 1.
    const auto* entry = entryAt(catalogue, id);
    item->SetID(id);
    item->Setup(entry->itemThumb, entry->price, entry->name);
    item->SelectItem(false);
    item->shopController = this;
    out.emplace_back(item);
  }
  // The content spans its rows, so the scroll view knows how far it goes.
  if (content->anchorMin.y == content->anchorMax.y)
    content->sizeDelta.y = static_cast<float>(catalogue.Count()) * kItemPitch;
  return out;
}

void Shop::TakeMarkOff(ShopItemController* wornBefore, ShopItemController* wornNow) {
  // The row worn until now may not be the highlighted one, which alone is unselected below.
  if (wornBefore && wornBefore != wornNow) wornBefore->UnSelect();
}

// Returns null for an id outside the list, which can happen as ids come from the store. Callers
// must test the result.
ShopItemController* Shop::ItemWidget(int id) const {
  if (id < 0 || id >= static_cast<int>(items.size())) return nullptr;
  return items[id].get();
}

ShopToiletItem* Shop::ToiletWidget(int id) const {
  if (id < 0 || id >= static_cast<int>(toiletItems.size())) return nullptr;
  return toiletItems[id].get();
}

void Shop::ShowShop(bool isShow, engine::GameObject* refObj) {
  ShowGroup(cg.get(), isShow);
  if (!isShow) {
    if (UI_stack::_) UI_stack::_->Pop();
    return;
  }
  // Drops a try-on: SetSelected stores an id only when it is owned, so reading the store again
  // brings back the last owned choice.
  GetSelected();
  UpdateRvButtonState(false);
  // Each list opens with its highlighted row at the top.
  startContentAnchorCharactor.y = ScrollTo(layout.get(), startContentAnchorCharactor.x, selectedId);
  startContentAnchorToilet.y = ScrollTo(layoutToiletShop.get(), startContentAnchorToilet.x, selectedToiletId);
  if (UI_stack::_) UI_stack::_->AppendTab(cg.get(), "Shop", refObj);
}

float Shop::ScrollTo(engine::RectTransform* content, float restX, int id) {
  // Id 3 gives 3 * 200 / 2 = 300. The product is 64-bit because a stored id can be any int and
  // might overflow when multiplied.
  const float y = static_cast<float>(static_cast<int64_t>(id) * 200 / 2);  // one row of 100 units per id
  if (!content) return y;
  // Through the list's scroll view when it has one: it measures the offset from where it first saw
  // the content, which a list that has never been shown has not seen yet.
  for (engine::GameObject* o = content->gameObject()->parent(); o; o = o->parent())
    if (auto* view = o->GetComponent<engine::ScrollRect>(); view && view->content.get() == content) {
      // The view must hold this very content, so a scroll view further out that scrolls something
      // else is passed over.
      view->SetScrollOffset({0, y});
      return y;
    }
  content->anchoredPosition = {restX, y};
  return y;
}

void Shop::ResetOnShowShop() {
  for (auto& item : items)
    if (item) item->SelectItem(false);
  for (auto& item : toiletItems)
    if (item) item->SelectItem(false);
}

void Shop::GetSelected() {
  selectedId = Prefs::GetInt("shop-item-selected", 0);
  selectedToiletId = Prefs::GetInt("shop-toilet-selected", 0);
}

void Shop::SetSelected() {
  if (!data) return;
  const ShopItemInfo* entry = data->GetItem(selectedId);
  if (!entry) {  // a stored selection outside the catalogue: nothing to show or put on
    engine::Log::Warning("shop-item-selected is " + std::to_string(selectedId) + ", not a character id");
    return;
  }
  if (charactorShow && ropeShow) {
    ShowObjectOf(charactorShow, true);
    ShowObjectOf(ropeShow, false);
    charactorShow->SetSkinSkeletonGraphic(entry->skinId);  // a try-on, owned or not
  }
  const bool owned = Prefs::GetInt("bought-" + std::to_string(selectedId), 0) == 1;
  ShopItemController* widget = ItemWidget(selectedId);
  const int wornBefore = Prefs::GetInt("shop-item-selected", 0);
  Prefs::Batch([&] {  // the selection and the worn skin it names stay one pair
    if (owned) Prefs::SetInt("shop-item-selected", selectedId);
    if (widget) widget->SelectItem(true);
    if (owned && charactorAnim) {
      SetCharactorSkin(entry->skinId);
      Prefs::SetString("CharactorSkin", entry->skinId);
    }
  });
  if (owned) TakeMarkOff(ItemWidget(wornBefore), widget);
  if (currentSelectedItem && currentSelectedItem.get() != widget) currentSelectedItem->UnSelect();
  currentSelectedItem = widget;
}

void Shop::SetToiletSelected() {
  if (!dataToilets) return;
  const ShopToiletInfo* entry = dataToilets->GetToiletItem(selectedToiletId);
  if (!entry) {
    engine::Log::Warning("shop-toilet-selected is " + std::to_string(selectedToiletId) + ", not a rope id");
    return;
  }
  if (charactorShow && ropeShow) {
    ShowObjectOf(charactorShow, false);
    ShowObjectOf(ropeShow, true);
    ropeShow->sprite = entry->itemThumb;
  }
  const bool owned = Prefs::GetInt("bought-toilet" + std::to_string(selectedToiletId), 0) == 1;
  const int wornBefore = Prefs::GetInt("shop-toilet-selected", 0);
  if (owned) Prefs::SetInt("shop-toilet-selected", selectedToiletId);
  ShopToiletItem* widget = ToiletWidget(selectedToiletId);
  if (widget) widget->SelectItem(true);
  if (owned) SetToiletSkin(*entry);
  if (owned) TakeMarkOff(ToiletWidget(wornBefore), widget);
  if (currentSelectedToilet && currentSelectedToilet.get() != widget) currentSelectedToilet->UnSelect();
  currentSelectedToilet = widget;
}

// Puts the skin on the shop's own figure, if there is one, and passes the id to the message bus
// either way.
void Shop::SetCharactorSkin(std::string id) {
  if (charactorAnim) charactorAnim->SetSkinSkeleton(id);
  if (MsgBus::_) MsgBus::_->UpdateCharactorSkin(id);
}

void Shop::SetToiletSkin(const ShopToiletInfo& rope) {
  if (!line) return;
  // Each case sets the gradient, the materials and the texture mode together, so nothing of the
  // previous rope skin remains on the line.
  switch (rope.type) {
    case RopeTextureType::material:
      line->colorGradient = defaultColors;
      line->materials = rope.materials;
      line->textureMode = engine::LineTextureMode::Tile;
      break;
    case RopeTextureType::color:
      line->materials = defaultMaterials;
      line->colorGradient = rope.colors;
      line->textureMode = engine::LineTextureMode::RepeatPerSegment;
      break;
  }
}

void Shop::CoinFly() {
  if (coinFlySrc && coinFlyDst && UI_InGame::_)
    UI_InGame::_->CoinFlying(coinFlySrc->transform, coinFlyDst->transform, 1);
}

void Shop::UnlockAllItems() {
  Prefs::Batch([this] {
    const int characters = data ? data->Count() : 0;
    for (int id = 0; id < characters; ++id) {
      Prefs::SetInt("unlocked-" + std::to_string(id), 1);
      Prefs::SetInt("bought-" + std::to_string(id), 1);
    }
    const int ropes = dataToilets ? dataToilets->Count() : 0;
    for (int id = 0; id < ropes; ++id) {
      Prefs::SetInt("unlocked-toilet" + std::to_string(id), 1);
      Prefs::SetInt("bought-toilet" + std::to_string(id), 1);
    }
  });
}

// Redraws the daily counter and the button, and sets the coins the next video pays. With true it
// first counts one more video. For n = 5 and k = 2, true stores and shows 3, pays startRvCoin + 3
// * rvCoinStep next and leaves the button on. For k = 4 it stores and shows 5, brings the coins
// back to startRvCoin and turns the button off.
void Shop::UpdateRvButtonState(bool isUpdateCount) {
  if (!rvButton) return;
  const int n = DailyAllowance();
  const int k = Prefs::GetInt(DailyPref::SHOP_COIN_RV, 0);
  // One allowance of n videos: the count wraps after n, so shown runs 0..n.
  const int b = isUpdateCount ? k + 1 : k;
  const int shown = isUpdateCount ? b % (n + 1) : k;
  if (dailyRvText) dailyRvText->text = "Daily: " + std::to_string(shown) + "/" + std::to_string(n);
  // Once k has reached n nothing more is stored, so a spent allowance is not wrapped back to 0 in
  // the store.
  if (isUpdateCount && k < n) Prefs::SetInt(DailyPref::SHOP_COIN_RV, b % (n + 1));
  // An allowance of 0 would make the remainder a division by zero, so b is used as it is.
  const int steps = n > 0 ? b % n : b;
  const int64_t coins = static_cast<int64_t>(startRvCoin) + static_cast<int64_t>(rvCoinStep) * steps;
  // Summed in 64 bits, then limited, so values from data can neither overflow nor make a payment
  // negative.
  _rvCoin = static_cast<int>(std::clamp<int64_t>(coins, 0, std::numeric_limits<int>::max()));
  rvButton->interactable = b < n;
  if (rvButtonText) rvButtonText->text = "<sprite=1>  +" + std::to_string(_rvCoin) + " <sprite=0>";
}

// Pays the amount worked out by the last UpdateRvButtonState, which is the one written on the
// button.
void Shop::GetRvCoin() {
  if (GameController::_) GameController::_->MoreCoin(_rvCoin);
}

void Shop::AddCoinFromWatchAds() {
  engine::Log::Info("OK");
  // Checks the stored count itself and does not rely on the button being disabled, since this is
  // also a registered action.
  if (Prefs::GetInt(DailyPref::SHOP_COIN_RV, 0) >=
      DailyAllowance()) {  // the day's allowance is spent: nothing to pay
    engine::Log::Info("Daily coin videos used up");
    return;
  }
  engine::Ref<Shop> self = this;  // the answer may come after the scene is gone
  AdsClients::Current().ShowRewardedVideo("GetCoinInShop", [self](ShowResult result) {
    if (self) self->OnCoinVideo(result);
  });
}

void Shop::OnCoinVideo(ShowResult result) {
  if (!VideoWatched(result)) return;
  CoinFly();
  Prefs::Batch([this] {  // the coins and the day's count of videos in one commit
    GetRvCoin();
    UpdateRvButtonState(true);
  });
  // Purchase buttons look at the new balance; each list's highlighted row stays highlighted, and
  // the preview keeps showing the open tab's item (highlighting a character here would switch a
  // rope preview to the figure).
  ResetOnShowShop();
  if (currentSelectedItem) currentSelectedItem->SelectItem(true);
  if (currentSelectedToilet) currentSelectedToilet->SelectItem(true);
}

// `selectedId` and `selectedToiletId` can be given as fields, but Start overwrites both from the
// store through GetSelected.
void Shop::Register(engine::ComponentRegistry& registry) {
  registry.Add<Shop>("Shop")
      .Field("charactorAnim", &Shop::charactorAnim)
      .Field("line", &Shop::line)
      .Field("defaultMaterials", &Shop::defaultMaterials)
      .Field("defaultColors", &Shop::defaultColors)
      .Field("layout", &Shop::layout)
      .Field("itemTemplate", &Shop::itemTemplate)
      .Field("data", &Shop::data)
      .Field("selectedId", &Shop::selectedId)
      .Field("layoutToiletShop", &Shop::layoutToiletShop)
      .Field("itemToiletTemplate", &Shop::itemToiletTemplate)
      .Field("dataToilets", &Shop::dataToilets)
      .Field("selectedToiletId", &Shop::selectedToiletId)
      .Field("charactorShow", &Shop::charactorShow)
      .Field("ropeShow", &Shop::ropeShow)
      .Field("coinFlySrc", &Shop::coinFlySrc)
      .Field("coinFlyDst", &Shop::coinFlyDst)
      .Field("dailyRvText", &Shop::dailyRvText)
      .Field("rvButtonText", &Shop::rvButtonText)
      .Field("rvButton", &Shop::rvButton)
      .Field("startRvCoin", &Shop::startRvCoin)
      .Field("rvCoinStep", &Shop::rvCoinStep)
      .Action("ResetOnShowShop", &Shop::ResetOnShowShop)
      .Action("GetSelected", &Shop::GetSelected)
      .Action("SetSelected", &Shop::SetSelected)
      .Action("SetToiletSelected", &Shop::SetToiletSelected)
      .Action("SetCharactorSkin", &Shop::SetCharactorSkin)
      .Action("CoinFly", &Shop::CoinFly)
      .Action("UnlockAllItems", &Shop::UnlockAllItems)
      .Action("UpdateRvButtonState", &Shop::UpdateRvButtonState)
      .Action("GetRvCoin", &Shop::GetRvCoin)
      .Action("AddCoinFromWatchAds", &Shop::AddCoinFromWatchAds);
}
