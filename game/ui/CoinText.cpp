// The balance as a plain integer (99999999, no separators).
#include "game/ui/CoinText.h"

#include <string>

#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"

// Reads the store at each activation, so a balance changed while the label was hidden still shows.
void CoinText::OnEnable() { UpdateCoinText(); }

void CoinText::Start() { MsgBus::_->OnUpdateCoinText.Subscribe(this, &CoinText::UpdateCoinText); }

void CoinText::UpdateCoinText() {
  // A store without the key reads as 0, so the label is never blank.
  if (txt) txt->text = std::to_string(engine::Prefs::GetInt("coin", 0));
}

void CoinText::Register(engine::ComponentRegistry& registry) {
  registry.Add<CoinText>("CoinText")
      .Field("txt", &CoinText::txt)
      .Action("UpdateCoinText", &CoinText::UpdateCoinText);
}
