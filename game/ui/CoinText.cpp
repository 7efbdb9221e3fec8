// The balance as a plain integer (99999999, no separators).
#include "game/ui/CoinText.h"

#include <string>

#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"

void CoinText::OnEnable() {
  Subscribe();
  UpdateCoinText();
}

void CoinText::Start() { Subscribe(); }

// Once, as soon as the bus is there: a label first shown in the frame that coins change (an end
// screen completed by a tap pays as it opens) must hear the refresh raised before its Start.
void CoinText::Subscribe() {
  if (_subscribed || !MsgBus::_) return;
  MsgBus::_->OnUpdateCoinText.Subscribe(this, &CoinText::UpdateCoinText);
  _subscribed = true;
}

void CoinText::UpdateCoinText() {
  // A store without the key reads as 0, so the label is never blank.
  if (txt) txt->text = std::to_string(engine::Prefs::GetInt("coin", 0));
}

void CoinText::Register(engine::ComponentRegistry& registry) {
  registry.Add<CoinText>("CoinText")
      .Field("txt", &CoinText::txt)
      .Action("UpdateCoinText", &CoinText::UpdateCoinText);
}
