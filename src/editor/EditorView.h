// The level editor's screen (data/scenes/Editor.json, written by tools/scenes/make_editor.py): the
// level drawn as it stands on its world's backdrop, a palette of the pieces along the bottom,
// the selected piece with its turn and size handles, and the buttons and keys of every edit.
//
// The pointer: a press on a palette tile and a release over the level places that piece (a tap on a
// tile places it in the middle); a press on a piece selects it and a drag moves it; the round handle
// above it turns it, the square one at its corner sizes it. Keys: Delete or Backspace, Ctrl+Z,
// Ctrl+Y, Ctrl+D (copy), Q and E (turn), minus and equals (size), the arrows (nudge), G (grid), P
// (play), Ctrl+S (save).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/level/WorldBackdrop.h"

namespace lasso {

class LevelEditor;

class EditorView : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<WorldBackdrop> backdrop;
  engine::Ref<engine::GameObject> levelHolder;    // the level's pictures go under it
  engine::Ref<engine::GameObject> paletteHolder;  // the palette's pictures
  engine::Ref<engine::GameObject> anchor;         // the rope's anchor, as the game scene draws it
  engine::Ref<engine::LineRenderer> selection;    // the box round the selected piece
  engine::Ref<engine::LineRenderer> path;         // a walker's path
  engine::Ref<engine::LineRenderer> ghost;        // the winning stroke the solver found
  engine::Ref<engine::GameObject> turnHandle;
  engine::Ref<engine::GameObject> sizeHandle;
  engine::Ref<engine::Text> title, status, timeText, inkText, gridText, worldText;
  engine::Ref<engine::Text> pieceText;  // the selected piece: what, where, how turned and sized
  engine::Ref<engine::Text> proofText;  // the last proof's measure of the level
  int paletteColumns = 6;
  engine::Vec2 paletteOrigin;             // world units: the first tile's centre
  engine::Vec2 paletteCell{1.2f, 0.8f};   // world units between tile centres
  engine::Vec2 paletteTile{1.1f, 0.72f};  // a tile's size, world units

  // Connects the screen to the tool it edits with; the program calls it once the scene is loaded.
  void Attach(LevelEditor& editor);
  bool attached() const { return _editor != nullptr; }

  // The buttons' operations.
  void Undo();
  void Redo();
  void Duplicate();
  void Delete();
  void TurnLeft();
  void TurnRight();
  void Bigger();
  void Smaller();
  void ToggleGrid();
  void NextWorld();
  void TimeDown();
  void TimeUp();
  void InkDown();
  void InkUp();
  void Play();
  void Save();
  void NewLevel();

  // The palette tile under a world point; -1 for none.
  int PaletteTileAt(engine::Vec2 world) const;
  engine::Vec2 PaletteTileCentre(int tile) const;
  // Draws what the document holds now (the program calls it after an edit it made itself).
  void Refresh();

  static void Register(engine::ComponentRegistry& registry);
  static constexpr float kTurnStep = 15;     // degrees a key or button turns
  static constexpr float kSizeStep = 1.25f;  // factor a key or button sizes by

 protected:
  void Update() override;

 private:
  enum class Drag { None, Move, Turn, Size, Palette };
  template <class F>
  void Try(F&& edit);  // runs an edit, putting its refusal on the status line
  void HandlePointer();
  bool PointerFree(const engine::InputSystem& input);
  void HandleKeys();
  void DrawLevel();
  void DrawPalette();
  void DrawSelection();
  void ShowLabels();
  engine::Vec2 PointerWorld() const;

  LevelEditor* _editor = nullptr;
  int _drawnVersion = -1;
  engine::Vec2 _sceneAnchor;  // where the scene draws the anchor of a level without its own
  std::string _drawnWorld = "\x01";
  Drag _drag = Drag::None;
  int _paletteTile = -1;
  engine::Vec2 _grab;   // pointer minus the piece's point at the press, world units
  float _turnFrom = 0;  // degrees of the pointer round the piece at the last frame
  float _sizeFrom = 1;  // the pointer's distance from the piece at the last frame
};

}  // namespace lasso
