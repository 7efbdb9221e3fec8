// The panel stack and the back key (Escape, which the phone's back button sends).
#include "game/ui/UI_stack.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/core/MsgBus.h"
#include "game/ui/UI_InGame.h"

engine::Ref<UI_stack> UI_stack::_;

void UI_stack::Awake() {
  if (!_) _ = this;
}

void UI_stack::Start() {
  ResetStack();
  MsgBus::_->OnGameStart.Subscribe(this, &UI_stack::ResetStack);
  MsgBus::_->OnGameReplay.Subscribe(this, &UI_stack::ResetStack);
}

void UI_stack::Update() {
  if (!engine::InputSystem::Of(world()).GetKeyDown(engine::Key::Escape)) return;
  if (!tabs.empty()) {
    Pop();
  } else if (!_isShowExit) {
    _isShowExit = true;
    if (UI_InGame::_) UI_InGame::_->ShowExitPanel(true);
  }
}

void UI_stack::AppendTab(engine::GameObject* panel, const std::string& tabName, engine::GameObject*) {
  tabs.emplace_back(panel, tabName);
}

void UI_stack::AppendTab(engine::CanvasGroup* cg, const std::string& tabName, engine::GameObject* refObj) {
  tabs.emplace_back(cg, tabName, refObj);
}

void UI_stack::Pop() {
  // A pop also ends the back key's exit panel. It clears the mark even on an empty stack: the exit
  // panel may be up after a reset emptied the stack, and once its own button closes it the back key
  // must open it again rather than stay dead.
  _isShowExit = false;
  if (tabs.empty()) return;
  UI_Tab top = tabs.back();  // a copy: hiding may run code that touches the stack
  tabs.pop_back();
  top.Show(false);
}

void UI_stack::ResetStack() { tabs = {}; }

void UI_stack::Register(engine::ComponentRegistry& registry) {
  registry.Add<UI_stack>("UI_stack")
      .Action("Pop", &UI_stack::Pop)
      .Action("ResetStack", &UI_stack::ResetStack);
}
