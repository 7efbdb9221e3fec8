/*
 * Turns the shop's list of locked item widgets into one free skin and shows that skin on a card.
 * Counting comes first, because it fills the pool whose front item the hand-out takes. The
 * hand-out stores the item as unlocked and keeps its keys and widget, and the presenting step and
 * the video's answer both work from those. A watched video then stores the item as owned, applies
 * it and switches the card to its shorter layout. Opening, closing and a watched video each
 * restart the delay that hides the close button.
 */
#include "game/shop/RewardUnlockPanel.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "game/ads/VideoWatched.h"
#include "game/app/SoundController.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopToiletItem.h"

using engine::Prefs;
using Vantor::Scripts::Business::Context::AdsClient::AdsClients;

void RewardUnlockPanel::Start() {
  cg = gameObject()->GetComponent<engine::CanvasGroup>();
  // LayOut works from these two values, so they must be read before it first changes the card.
  if (card) _cardSize = card->sizeDelta, _cardAt = card->anchoredPosition;
  if (auto* image = closeButton ? closeButton->gameObject()->GetComponent<engine::UIImage>() : nullptr)
    _closeSprite = image->sprite;
}

void RewardUnlockPanel::LayOut(bool owned) {
  // The flag starts false, matching the card as the scene laid it out, so the first hand-out
  // changes nothing here.
  if (owned == _laidOutOwned) return;
  _laidOutOwned = owned;
  if (card && getButton && closeButton) {
    auto* get = getButton->gameObject()->GetComponent<engine::RectTransform>();
    auto* close = closeButton->gameObject()->GetComponent<engine::RectTransform>();
    // GET IT's row: from the close button up to GET IT. The card's top stays where it is.
    const float row =
        get && close ? std::max(0.0f, get->anchoredPosition.y - close->anchoredPosition.y) : 0.0f;
    // The cut is taken from the stored size, not the current one, so repeated switches don't add
    // up.
    const float cut = owned ? row : 0.0f;
    card->sizeDelta = {_cardSize.x, _cardSize.y - cut};
    // Moving up by the part of the cut above the pivot keeps the top still: with pivot 0.5 and a
    // cut of 100, the centre rises 50 while the half height drops 50.
    card->anchoredPosition = {_cardAt.x, _cardAt.y + cut * (1 - card->pivot.y)};
  }
  auto* image = closeButton ? closeButton->gameObject()->GetComponent<engine::UIImage>() : nullptr;
  if (image && continueSprite) image->sprite = owned ? continueSprite : _closeSprite;
}

int RewardUnlockPanel::GetLockedSkinCount() {
  Shop* shop = Shop::_.get();
  if (!shop || shop->items.empty() || shop->toiletItems.empty()) return 0;
  skinPool = {};
  const int characters = static_cast<int>(shop->items.size());
  const int ropes = static_cast<int>(shop->toiletItems.size());
  auto visit = [&](ShopItemController* item) {
    // A missing key reads as 0, so an item never stored counts as locked.
    if (item && Prefs::GetInt(item->UnlockedKey(), 0) != 1) skinPool.emplace_back(item);
  };
  // With 2 characters and 3 ropes the order is character 0, rope 0, character 1, rope 1, rope 2;
  // the first locked one is what gets handed out.
  for (int i = 0; i < std::max(characters, ropes); ++i) {
    if (i < characters) visit(shop->items[i].get());
    if (i < ropes) visit(shop->toiletItems[i].get());
  }
  const int count = static_cast<int>(skinPool.size());
  engine::Log::Info("Skins:<color=#e00b84>" + std::to_string(count) + "</color>");
  return count;
}

void RewardUnlockPanel::GetRandomSkin() {
  HandOutSkin();
  PresentSkin();
}

// The item stays at the front of the pool, so a second call without a new count hands out the same
// one.
bool RewardUnlockPanel::HandOutSkin() {
  ShopItemController* item = skinPool.empty() ? nullptr : skinPool.front().get();
  if (!item) {  // nothing locked was found (or its widget is gone): nothing to hand out
    engine::Log::Warning("RewardUnlockPanel: no locked skin to hand out");
    return false;
  }
  // The keys are copied as text, so ownership can still be stored after the widget is gone.
  skinBuyKey = item->OwnedKey();
  skinUnlockKey = item->UnlockedKey();
  _unlockedItem = item;
  Prefs::SetInt(skinUnlockKey, 1);  // for sale from now on, video or not
  return true;
}

// Reads the remembered item, not the pool, so it does nothing until a hand-out has succeeded. It
// also undoes the owned look left by an earlier skin.
void RewardUnlockPanel::PresentSkin() {
  ShopItemController* item = _unlockedItem.get();
  if (!item) return;
  if (skinImage) skinImage->sprite = item->itemImage ? item->itemImage->sprite : engine::SpriteRef{};
  // Ropes have no figure skin, so they pass null and fall back to the picture set above.
  const bool rope = dynamic_cast<ShopToiletItem*>(item) != nullptr;
  ShowSkin(rope ? nullptr : SkinIdOf(*item));
  if (getButton) getButton->gameObject()->SetActive(true);
  if (closeText) closeText->text = "LATER";
  LayOut(false);
  if (panelTitle) panelTitle->text = std::string(rope ? "ROPE" : "CHARACTER") + " UNLOCKED";
  if (confettiParticle) confettiParticle->Play();
  PlayOnce(rewardUnlockClip);
}

// The result points into the catalogue's own entry; the caller doesn't own it and uses it at once.
const std::string* RewardUnlockPanel::SkinIdOf(const ShopItemController& item) {
  const Shop* shop = item.shopController.get();
  const ShopItemInfo* entry = shop && shop->data ? shop->data->GetItem(item.ID()) : nullptr;
  return entry ? &entry->skinId : nullptr;
}

void RewardUnlockPanel::ShowSkin(const std::string* skinId) {
  const bool onFigure = skinShow && skinId;
  if (onFigure) {
    skinShow->gameObject()->SetActive(true);
    skinShow->SetSkinSkeletonGraphic(*skinId);
  } else if (skinShow) {
    skinShow->gameObject()->SetActive(false);
  }
  // Exactly one of figure and picture is switched on, so a character without a catalogue entry
  // still shows its picture.
  if (skinImage) skinImage->gameObject()->SetActive(!onFigure);
}

void RewardUnlockPanel::GetSkin() {
  engine::Ref<RewardUnlockPanel> self = this;  // the answer may come after the scene is gone
  AdsClients::Current().ShowRewardedVideo("GetUnlockedSkin", [self](ShowResult result) {
    if (self) self->OnSkinVideo(result);
  });
}

void RewardUnlockPanel::OnSkinVideo(ShowResult result) {
  // An unwatched video leaves the offer as it was, so the player can try again.
  if (!VideoWatched(result)) return;
  StartCloseButtonDelay();
  if (skinBuyKey.empty()) return;  // no hand-out yet: nothing to own
  Prefs::Batch([this] {            // owned and worn in one commit
    Prefs::SetInt(skinBuyKey, 1);
    // Without its widget the skin is still owned, just not put on.
    if (_unlockedItem) _unlockedItem->ApplyItem();
  });
  if (getButton) getButton->gameObject()->SetActive(false);
  if (closeText) closeText->text = "CONTINUE";  // nothing is put off any more: the one way on
  LayOut(true);
  if (panelTitle) panelTitle->text = "YOU GOT IT";
  if (confettiParticle) confettiParticle->Play();
  PlayOnce(getSkinClip);
}

void RewardUnlockPanel::Show(bool isShow) {
  if (cg) {
    cg->alpha = isShow ? 1.0f : 0.0f;
    cg->interactable = isShow;
    cg->blocksRaycasts = isShow;
  }
  StartCloseButtonDelay();
  // The loop runs over a copy, so an action that changes the list can't invalidate the iteration.
  if (!isShow)
    for (const engine::BoundAction& action : std::vector<engine::BoundAction>(actionWhenClose))
      action.Invoke();
}

void RewardUnlockPanel::StartCloseButtonDelay() {
  _closeDelay.Stop();  // one delay at a time: the newest decides when the button shows
  _closeDelay = StartCoroutine(CloseButtonDelay());
}

// Stopping this during the wait leaves the button hidden, so whoever stops it must start another.
engine::Routine RewardUnlockPanel::CloseButtonDelay() {
  if (!closeButton) co_return;
  closeButton->gameObject()->SetActive(false);
  co_await engine::WaitForSeconds{kCloseDelay};
  // Checked again because the button may have been destroyed during the wait.
  if (closeButton) closeButton->gameObject()->SetActive(true);
}

void RewardUnlockPanel::PlayOnce(const engine::AudioClip& clip) {
  if (clip && SoundController::_ && SoundController::_->soundSource)
    SoundController::_->soundSource->PlayOneShot(clip);
}

void RewardUnlockPanel::Register(engine::ComponentRegistry& registry) {
  // These strings are the names scene data uses for fields and actions, so renaming one breaks
  // scenes that mention it.
  registry.Add<RewardUnlockPanel>("RewardUnlockPanel")
      .Field("skinImage", &RewardUnlockPanel::skinImage)
      .Field("panelTitle", &RewardUnlockPanel::panelTitle)
      .Field("getButton", &RewardUnlockPanel::getButton)
      .Field("closeButton", &RewardUnlockPanel::closeButton)
      .Field("confettiParticle", &RewardUnlockPanel::confettiParticle)
      .Field("rewardUnlockClip", &RewardUnlockPanel::rewardUnlockClip)
      .Field("getSkinClip", &RewardUnlockPanel::getSkinClip)
      .Field("actionWhenClose", &RewardUnlockPanel::actionWhenClose)
      .Field("skinShow", &RewardUnlockPanel::skinShow)
      .Field("closeText", &RewardUnlockPanel::closeText)
      .Field("card", &RewardUnlockPanel::card)
      .Field("continueSprite", &RewardUnlockPanel::continueSprite)
      .Action("GetSkin", &RewardUnlockPanel::GetSkin)
      .Action("Show", &RewardUnlockPanel::Show);
}
