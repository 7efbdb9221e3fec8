// The stack of open pop-up panels (settings, exit, shop): the back key closes the newest one, and on
// an empty stack opens the exit panel (a second press closes it again).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/ui/UI_Tab.h"

class UI_stack : public engine::Component {
 public:
  static engine::Ref<UI_stack> _;

  std::vector<UI_Tab> tabs;  // the last one is the top

  // A panel entry (`refObj` is not used for panels).
  void AppendTab(engine::GameObject* panel, const std::string& tabName, engine::GameObject* refObj);
  // A group entry that re-activates `refObj` when it hides.
  void AppendTab(engine::CanvasGroup* cg, const std::string& tabName, engine::GameObject* refObj);
  // Hides and drops the top entry (nothing to hide on an empty stack); clears the exit mark.
  void Pop();
  // Drops every entry without hiding any.
  void ResetStack();

  bool isShowExit() const { return _isShowExit; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool _isShowExit = false;  // the back key opened the exit panel on an empty stack; any pop clears it
};
