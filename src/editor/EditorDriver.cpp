#include "src/editor/EditorDriver.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/store/Prefs.h"
#include "src/editor/EditorView.h"

namespace lasso {

void EditorReturn::Back() {
  if (editor) editor->Ask(LevelEditor::Request::Back);
}

void EditorReturn::Update() {
  if (engine::InputSystem::Of(world()).GetKeyDown(engine::Key::P)) Back();
}

void EditorReturn::Register(engine::ComponentRegistry& registry) {
  registry.Add<EditorReturn>("EditorReturn").Action("Back", &EditorReturn::Back);
}

void RegisterEditorComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  EditorView::Register(registry);
  EditorReturn::Register(registry);
}

EditorDriver::EditorDriver(SessionOptions base, LevelEditor& editor, std::unique_ptr<GameSession>& slot)
    : _base(std::move(base)), _editor(editor), _slot(slot) {}

void EditorDriver::Edit() {
  SessionOptions options = _base;
  options.gameData = _editor.dataDir();
  options.startScene = "Editor";
  options.appStart = false;
  _slot.reset();  // one World at a time
  _slot = std::make_unique<GameSession>(options);
  _playing = false;
  AttachScreen();
}

void EditorDriver::AttachScreen() {
  EditorView* view = _slot->world().FindObjectOfType<EditorView>();
  if (!view) throw std::runtime_error("the Editor scene has no EditorView");
  view->Attach(_editor);
}

void EditorDriver::Play() {
  SessionOptions options = _base;
  options.gameData = _editor.WritePlayFolder();
  options.startScene = "GamePlay";
  options.appStart = false;
  options.watch = false;
  engine::Prefs::SetInt("Level", _editor.place());
  _slot.reset();
  _slot = std::make_unique<GameSession>(options);
  _playing = true;
  engine::World& world = _slot->world();
  world.Instantiate(*world.assets().LoadTemplate("editor/play_overlay.json"));
  if (EditorReturn* back = world.FindObjectOfType<EditorReturn>()) back->editor = &_editor;
  if (!_slot->PressStart()) throw std::runtime_error("the GamePlay scene has no StartButton");
}

bool EditorDriver::Save(bool twice) {
  (void)twice;
  try {
    const std::filesystem::path file = _editor.Save();
    _editor.status = "Saved " + file.filename().string() + " as level " + std::to_string(_editor.place() + 1);
    return true;
  } catch (const std::exception& e) {
    _editor.status = std::string("Not saved: ") + e.what();
    return false;
  }
}

void EditorDriver::NewLevel(int at) {
  _editor.New(at);
  if (!_playing) AttachScreen();
}

bool EditorDriver::AfterFrame() {
  if (!_playing) {
    EditorView* view = _slot->world().FindObjectOfType<EditorView>();
    // --watch loaded the editor's scene again (its file, or a sprite sheet, changed on disk).
    if (view && !view->attached()) view->Attach(_editor);
    if (++_frames % kDiskCheckFrames == 0 && _editor.ReadAgainIfChangedOnDisk() && view)
      view->Attach(_editor);
  }
  switch (_editor.TakeRequest()) {
    case LevelEditor::Request::Play:
      if (_playing) return false;
      Play();
      return true;
    case LevelEditor::Request::Back:
      if (!_playing) return false;
      Edit();
      return true;
    case LevelEditor::Request::Save: Save(false); return false;
    case LevelEditor::Request::New: NewLevel(_editor.place() + 1); return false;
    case LevelEditor::Request::None: return false;
  }
  return false;
}

}  // namespace lasso
