// Hiding one pop-up panel of the stack, by activation or by its panel group.
#include "game/ui/UI_Tab.h"

UI_Tab::UI_Tab(engine::GameObject* panel, std::string tabName)
    : TabName(std::move(tabName)), _panel(panel), _showType(kPanel) {}

UI_Tab::UI_Tab(engine::CanvasGroup* canvasGroup, std::string tabName, engine::GameObject* refObj)
    : TabName(std::move(tabName)), referenceObject(refObj), _canvasGroup(canvasGroup), _showType(kGroup) {}

void UI_Tab::Show(bool isShow) {
  if (_showType == kPanel) {
    if (_panel) _panel->SetActive(isShow);
  } else if (_canvasGroup) {
    _canvasGroup->alpha = isShow ? 1.0f : 0.0f;
    _canvasGroup->interactable = isShow;
    _canvasGroup->blocksRaycasts = isShow;
  }
  if (!isShow && referenceObject) referenceObject->SetActive(true);
}
