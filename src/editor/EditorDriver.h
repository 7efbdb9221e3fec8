// Runs the level editor's screens for the program (`lasso edit`) and for journeys: the editor's own
// screen, and the real game scene playing the level as it stands, one World at a time in the slot
// its owner draws frames from. What a screen asks for (play, back, save, a new level) is done
// between frames, as a World cannot end itself.
//
// Saving proves the level first: the solver bot searches a winning stroke in a child process while
// the frames go on ("Proving…"); a level it wins is written, with the stroke shown as a ghost loop
// and its measured difficulty; a level it cannot win is written only when asked again unchanged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "src/GameSession.h"
#include "src/LevelProof.h"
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
  bool proving() const { return _proof != nullptr; }
  // Saves as the Save button does, waiting for the proof (journeys): true when the level was
  // written. `twice`: asked twice, so a level without a winning stroke is written too.
  bool Save(bool twice);
  // Waits for the verdict of the proof under way (the Save button's) and does what it says.
  void FinishProof() {
    if (_proof) Conclude(_proof->Wait());
  }
  // After each frame: does what the screens asked, and hears the proof's verdict. True when the
  // slot holds another World.
  bool AfterFrame();

  LevelEditor& editor() { return _editor; }

 private:
  void AttachScreen();
  // Starts the proof, or writes at once a level whose missing stroke the designer was told of.
  enum class SaveStart { Refused, Written, Proving };
  SaveStart StartSave(bool twice);
  bool Conclude(const LevelProof& verdict);  // true when the level was written
  bool KeepLevel(const std::string& how);
  void NewLevel();
  static constexpr int kDiskCheckFrames = 30;  // how often the level file's time on disk is looked at

  SessionOptions _base;
  LevelEditor& _editor;
  std::unique_ptr<GameSession>& _slot;
  bool _playing = false;
  int _frames = 0;  // since the editor's screen came up
  std::unique_ptr<LevelProofJob> _proof;
  int _provedVersion = -1;              // the document's version the running proof proves
  bool _keepUnsolved = false;           // the running proof's level is written whatever it finds
  std::optional<int> _unsolvedVersion;  // the version the designer was told has no winning stroke
  std::optional<int> _newAskedVersion;  // New asked with unsaved changes, at this version
};

// The editor's component types, in the global registry; once per process.
void RegisterEditorComponents();

}  // namespace lasso
