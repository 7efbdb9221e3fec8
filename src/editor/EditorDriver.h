// Runs the level editor's screens for the program (`lasso edit`) and for journeys: the editor's own
// screen, and the real game scene playing the level as it stands, one World at a time in the slot
// its owner draws frames from. What a screen asks for (play, back, save, a new level) is done
// between frames, as a World cannot end itself.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "src/GameSession.h"
#include "src/editor/LevelEditor.h"

namespace lasso {

// On the played game's screen: a button and the P key back to the editor.
class EditorReturn : public engine::Component {
 public:
  void Back();
  LevelEditor* editor = nullptr;
  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Update() override;
};

class EditorDriver {
 public:
  // `base`: the display and size of every screen (its data folder is the editor's).
  EditorDriver(SessionOptions base, LevelEditor& editor, std::unique_ptr<GameSession>& slot);

  void Edit();  // the editor's screen, where it was
  void Play();  // the level as it stands, the start pressed, on the stored counter "Level"
  bool playing() const { return _playing; }
  // Saves (the second ask in a row keeps a level without a winning stroke too); the status line says how it
  // went.
  bool Save(bool twice);  // true when the level was written
  void NewLevel(int at);
  // After each frame: does what the screens asked. True when the slot holds another World.
  bool AfterFrame();

  LevelEditor& editor() { return _editor; }

 private:
  void AttachScreen();
  static constexpr int kDiskCheckFrames = 30;  // how often the level file's time on disk is looked at

  SessionOptions _base;
  LevelEditor& _editor;
  std::unique_ptr<GameSession>& _slot;
  bool _playing = false;
  int _frames = 0;  // since the editor's screen came up
};

// The editor's component types, in the global registry; once per process.
void RegisterEditorComponents();

}  // namespace lasso
