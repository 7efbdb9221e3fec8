#include "game/shop/TabView.h"

#include <string>

#include "engine/log/Log.h"

void TabView::Start() {
  if (!buttons.empty() && buttons[0]) buttons[0]->interactable = false;
}

void TabView::SelectTab(int index) {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (buttons[i]) buttons[i]->interactable = i != index;
    if (i < static_cast<int>(tabs.size()) && tabs[i]) tabs[i]->SetActive(i == index);
    if (i != index) continue;
    engine::Log::Info(std::to_string(tabOnSelects.size()) + "|" + std::to_string(i));
    if (i < static_cast<int>(tabOnSelects.size()))
      for (const engine::BoundAction& action : std::vector<engine::BoundAction>(tabOnSelects[i]))
        action.Invoke();
  }
  // The current tab's button would be moved last among its siblings, to draw over the others; the
  // engine has no sibling order to set, so the bar's buttons are laid out side by side instead.
}

void TabView::Register(engine::ComponentRegistry& registry) {
  registry.Add<TabView>("TabView")
      .Field("buttons", &TabView::buttons)
      .Field("tabs", &TabView::tabs)
      .Field("tabOnSelects", &TabView::tabOnSelects)
      .Action("SelectTab", &TabView::SelectTab);
}
