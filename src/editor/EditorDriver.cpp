/*
 * Swaps the one GameSession in the owner's slot between the editor's screen and the real game, and
 * carries a save through its proof. Screens only leave a request with the LevelEditor; AfterFrame
 * takes it between frames, when the old session can be destroyed. StartSave begins a proof,
 * AfterFrame polls it or Save waits for it, and the verdict goes to Conclude, which decides
 * whether KeepLevel writes. Document versions tie the steps together: a verdict or a second ask
 * counts only for the version it was given for. The slot must hold a session before AfterFrame
 * runs.
 */
#include "src/editor/EditorDriver.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/store/Prefs.h"
#include "src/editor/EditorView.h"

namespace lasso {

// The editor pointer is null until Play links the overlay to it; a press before that does nothing.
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
  // Written before the slot is emptied, so an exception here leaves the editor's session in place.
  options.gameData = _editor.WritePlayFolder();
  options.startScene = "GamePlay";
  options.appStart = false;
  options.watch = false;
  // Stored before the session is made, so the counter is in place when the scene loads.
  engine::Prefs::SetInt("Level", _editor.playEntry());
  _slot.reset();
  _slot = std::make_unique<GameSession>(options);
  _playing = true;
  engine::World& world = _slot->world();
  world.Instantiate(*world.assets().LoadTemplate("editor/play_overlay.json"));
  if (EditorReturn* back = world.FindObjectOfType<EditorReturn>()) back->editor = &_editor;
  if (!_slot->PressStart()) throw std::runtime_error("the GamePlay scene has no StartButton");
}

bool EditorDriver::KeepLevel(const std::string& how) {
  try {
    const std::filesystem::path file = _editor.Keep();
    _editor.status =
        "Saved " + file.filename().string() + " as level " + std::to_string(_editor.place() + 1) + how;
    // Cleared only after a successful write: when writing a level already found unsolved fails,
    // the next ask tries the write again without a new proof.
    _unsolvedVersion.reset();
    return true;
  } catch (const std::exception& e) {
    _editor.status = std::string("Not saved: ") + e.what();
    return false;
  }
}

EditorDriver::SaveStart EditorDriver::StartSave(bool twice) {
  LevelDocument& doc = _editor.document();
  if (_proof) {
    _editor.status = "Proving… (it saves when it is done)";
    return SaveStart::Refused;
  }
  // Version 7 found unsolved and asked again at 7 is written; after an edit to 8 the versions
  // differ and a new proof starts. An empty optional equals no version.
  if (_unsolvedVersion == doc.version())  // the second ask
    return KeepLevel(" without a winning stroke") ? SaveStart::Written : SaveStart::Refused;
  try {
    ProofOptions options;
    options.gameData = _editor.dataDir();
    options.seed = _base.seed;
    _proof =
        std::make_unique<LevelProofJob>(_editor.WriteDraft(), static_cast<float>(doc.countTime()), options);
  } catch (const std::exception& e) {
    _editor.status = std::string("Not saved: ") + e.what();
    return SaveStart::Refused;
  }
  // Set only once the job exists, so a failed start leaves no half-begun save behind.
  _provedVersion = doc.version();
  _keepUnsolved = twice;
  _editor.status = "Proving…";
  _editor.proofText.clear();
  _editor.ghost.clear();
  return SaveStart::Proving;
}

bool EditorDriver::Conclude(const LevelProof& verdict) {
  // Let go before any of the returns below, or the next save would be refused as still proving.
  _proof.reset();
  LevelDocument& doc = _editor.document();
  // A verdict for version 12 says nothing of version 13, so it is dropped, even when the level was
  // to be kept unsolved.
  if (doc.version() != _provedVersion) {
    _editor.status = "The level changed while it was proved: save again";
    return false;
  }
  _editor.proofText = "Simple strokes win " + std::to_string(verdict.simpleWins) + " of 4 · " +
                      std::to_string(verdict.attempts) +
                      (verdict.attempts == 1 ? " candidate" : " candidates");
  if (verdict.solved) {
    _editor.ghost = verdict.stroke;
    _editor.ghostVersion = doc.version();
    _editor.proofText += " · winning stroke shown";
    return KeepLevel("");
  }
  const std::string why = verdict.error.empty() ? "the solver found none" : verdict.error;
  if (_keepUnsolved) return KeepLevel(" without a winning stroke (" + why + ")");
  _unsolvedVersion = doc.version();
  _editor.status = "No winning stroke: " + why + " — save again to keep it";
  return false;
}

bool EditorDriver::Save(bool twice) {
  switch (StartSave(twice)) {
    case SaveStart::Refused: return false;
    case SaveStart::Written: return true;
    case SaveStart::Proving: break;
  }
  return Conclude(_proof->Wait());
}

void EditorDriver::NewLevel() {
  LevelDocument& doc = _editor.document();
  if (doc.changed() && _newAskedVersion != doc.version()) {
    _newAskedVersion = doc.version();
    _editor.status = "This level has changes not saved: New level again drops them";
    return;
  }
  _newAskedVersion.reset();
  _unsolvedVersion.reset();
  // A verdict still to come would be about the level being dropped.
  _proof.reset();
  _editor.New(_editor.place() + 1);
  if (!_playing) AttachScreen();
}

bool EditorDriver::AfterFrame() {
  // Heard before the request is taken, so a Save asked in the frame the proof ends is not refused.
  if (_proof)
    if (std::optional<LevelProof> verdict = _proof->Poll()) Conclude(*verdict);
  if (!_playing) {
    EditorView* view = _slot->world().FindObjectOfType<EditorView>();
    // --watch loaded the editor's scene again (its file, or a sprite sheet, changed on disk).
    if (view && !view->attached()) view->Attach(_editor);
    if (++_frames % kDiskCheckFrames == 0 && _editor.ReadAgainIfChangedOnDisk() && view)
      view->Attach(_editor);
  }
  // Taking a request uses it up: Play while playing, or Back while editing, is dropped and not
  // kept for later.
  switch (_editor.TakeRequest()) {
    case LevelEditor::Request::Play:
      if (_playing) return false;
      Play();
      return true;
    case LevelEditor::Request::Back:
      if (!_playing) return false;
      Edit();
      return true;
    case LevelEditor::Request::Save: StartSave(false); break;
    case LevelEditor::Request::New: NewLevel(); break;
    case LevelEditor::Request::None: break;
  }
  // What the request or the proof changed shows on the screen before the next step looks at it.
  if (!_playing)
    if (EditorView* view = _slot->world().FindObjectOfType<EditorView>()) view->Refresh();
  return false;
}

}  // namespace lasso
