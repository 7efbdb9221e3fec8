#include "game/ui/UIController.h"

#include "game/core/MsgBus.h"

engine::Ref<UIController> UIController::_;

void UIController::Awake() {
  if (!_) _ = this;
}

void UIController::ShowEnd(bool isWin) {
  if (panelEnd) panelEnd->SetActive(true);
  if (endLabel) endLabel->text = isWin ? "Victory" : "Lose";
  if (isWin && panelWin) panelWin->SetActive(true);
  if (!isWin && panelLose) panelLose->SetActive(true);
}

void UIController::BackToHome() {
  if (StartPanel) StartPanel->SetActive(true);
  MsgBus::_->BackToHome();
}

void UIController::Register(engine::ComponentRegistry& registry) {
  registry.Add<UIController>("UIController")
      .Field("StartPanel", &UIController::StartPanel)
      .Field("endLabel", &UIController::endLabel)
      .Field("panelEnd", &UIController::panelEnd)
      .Field("panelWin", &UIController::panelWin)
      .Field("panelLose", &UIController::panelLose)
      .Action("ShowEnd", &UIController::ShowEnd)
      .Action("BackToHome", &UIController::BackToHome);
}
