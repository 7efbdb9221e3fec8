// The level editor as a tool, apart from any scene: which catalogue entry is edited (or where a new
// level goes), the document, the catalogue's own level files (read and written through
// CatalogueFile), the draft the solver proves, and the play folder: a copy of the data folder in
// which the level as it stands is the catalogue's entry, for the real game scene to play without
// anything being saved.
//
// The editor's screen (EditorView) and the played game are Worlds made and ended by the program
// (EditorDriver); this object outlives them, so the state and the undo history come back intact.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "src/ScratchFolder.h"
#include "src/editor/LevelDocument.h"
#include "src/editor/PieceCatalogue.h"

namespace lasso {

class LevelEditor {
 public:
  // Edits the catalogue of `dataDir` (its levels/ folder). Throws std::runtime_error on bad data.
  explicit LevelEditor(std::filesystem::path dataDir);
  ~LevelEditor();

  // Opens catalogue entry `entry` (0-based); std::runtime_error naming the fault when it cannot.
  void Open(int entry);
  // Starts a new level to go in at catalogue place `at` (0..Count()) when it is saved.
  void New(int at);
  int CatalogueCount() const;

  LevelDocument& document() { return *_document; }
  const PieceCatalogue& pieces() const { return _pieces; }
  const std::vector<std::string>& worlds() const { return _worlds; }
  int place() const { return _place; }  // the entry edited, or where the new level goes
  bool isNew() const { return _isNew; }
  const std::filesystem::path& dataDir() const { return _dataDir; }
  // "Level 5" or "New level 65": what the screen's title says.
  std::string Title() const;

  // The level as it stands in a file of its own, for the solver to prove; the same file each time.
  std::filesystem::path WriteDraft();
  // Writes the level file and its catalogue entry (time limit, world); a new level goes in at its
  // place, the files after it renumbered. Returns the level file written.
  std::filesystem::path Keep();

  // The level file was changed on disk by someone else since it was opened or saved: it is read
  // again when nothing was edited since (true), else the status line says so once (false).
  bool ReadAgainIfChangedOnDisk();

  // A fresh copy of the data folder with the level as it stands at its place in the catalogue.
  // The stored counter "Level" that plays it is playEntry().
  const std::filesystem::path& WritePlayFolder();
  int playEntry() const { return _playEntry; }

  // What the screens ask of the program, done between frames (a World cannot end itself).
  enum class Request { None, Play, Back, Save, New };
  void Ask(Request r) { _request = r; }
  Request TakeRequest() {
    Request r = _request;
    _request = Request::None;
    return r;
  }

  std::string status;     // the line the editor's screen shows (what was done, or why not)
  std::string proofText;  // how the last proof went: the measured difficulty
  // The winning stroke the last proof found (world units), shown while the level is as it was proved.
  std::vector<engine::Vec2> ghost;
  int ghostVersion = -1;  // the document's version that stroke wins

 private:
  std::filesystem::path _dataDir;
  PieceCatalogue _pieces;
  std::vector<std::string> _worlds;
  std::unique_ptr<LevelDocument> _document;
  int _place = 0;
  bool _isNew = false;
  std::filesystem::path _levelFile;              // the entry's level file, absolute
  std::filesystem::file_time_type _fileStamp{};  // its modification time when read or written
  std::optional<ScratchFolder> _play, _draft;
  int _playEntry = 0;
  Request _request = Request::None;
};

}  // namespace lasso
