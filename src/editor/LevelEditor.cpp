/*
 * Keeps one level open as a document and writes it to the catalogue, to a draft file or into a
 * playable copy of the data folder. The catalogue is loaded afresh from disk for each operation,
 * not held between them. Open, New and Keep set the place, the new flag and the level file
 * together; Keep and WritePlayFolder hand the first two to PutLevel. Open or New has to succeed
 * first, as the writing methods throw without a document.
 */
#include "src/editor/LevelEditor.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "src/CatalogueFile.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kNewLevelTime = 20;  // seconds: a first guess the designer changes

// A parse error becomes a std::runtime_error naming the file. Json::exception does not derive from
// that type, so ReadAgainIfChangedOnDisk would not catch it otherwise.
Json ReadJsonFile(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot open it");
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// The document's level with its keys in their order, as the catalogue's files are written.
void WriteLevelTo(CatalogueFile& catalogue, int entry, const LevelDocument& doc) {
  CatalogueFile::WriteLevelFile(catalogue.LevelFile(entry), doc.level());
  catalogue.SetCountTime(entry, static_cast<float>(doc.countTime()));
}

// A new level inserted at `at`, or entry `at` rewritten; the world the designer picked either way.
int PutLevel(CatalogueFile& catalogue, int at, bool isNew, const LevelDocument& doc) {
  int entry = at;
  // The catalogue may have shrunk since New checked the place: a level meant for 64 goes in at 60
  // when only 60 entries are left. Callers must therefore use the returned entry, not `at`.
  if (isNew)
    entry =
        catalogue.Insert(std::min(at, catalogue.Count()), doc.level(), static_cast<float>(doc.countTime()));
  else
    WriteLevelTo(catalogue, entry, doc);
  if (!doc.world().empty()) catalogue.SetWorld(entry, doc.world());
  catalogue.Save();
  return entry;
}

}  // namespace

LevelEditor::LevelEditor(fs::path dataDir)
    : _dataDir(std::move(dataDir)), _pieces(PieceCatalogue::Load(_dataDir)) {
  CatalogueFile::Load(_dataDir / "levels");  // a broken catalogue stops the editor before it opens
  const Json catalogue = ReadJsonFile(_dataDir / "levels" / "catalogue.json");
  for (const Json& w : catalogue.value("worlds", Json::array()))
    _worlds.push_back(w.value("name", std::string()));
}

LevelEditor::~LevelEditor() = default;

int LevelEditor::CatalogueCount() const { return CatalogueFile::Load(_dataDir / "levels").Count(); }

void LevelEditor::Open(int entry) {
  const CatalogueFile catalogue = CatalogueFile::Load(_dataDir / "levels");
  const int count = catalogue.Count();
  if (entry < 0 || entry >= count)
    throw std::runtime_error("the catalogue's entries are 0.." + std::to_string(count - 1) +
                             "; there is no " + std::to_string(entry));
  const fs::path file = catalogue.LevelFile(entry);
  // The new document is complete before it replaces the old one, and the fields below change only
  // after that. A file that cannot be read thus leaves the open level and its undo history
  // untouched, which ReadAgainIfChangedOnDisk relies on.
  _document = std::make_unique<LevelDocument>(
      _pieces, ReadJsonFile(file), static_cast<int>(catalogue.CountTime(entry)), catalogue.World(entry));
  _levelFile = file;
  _place = entry;
  _isNew = false;
  std::error_code ec;
  _fileStamp = fs::last_write_time(file, ec);
  status = "Editing " + fs::relative(file, _dataDir).string();
  proofText.clear();
  ghost.clear();
}

void LevelEditor::New(int at) {
  const int count = CatalogueCount();
  if (at < 0 || at > count)
    throw std::runtime_error("a new level goes in at a place from 0 to " + std::to_string(count));
  std::string world;
  // Places beyond the last world's share fall to the last world: with three worlds, a quotient of
  // 5 gives index 2. Without worlds the name stays empty and PutLevel sets none.
  if (!_worlds.empty())
    world = _worlds[static_cast<size_t>(
        std::min(at / CatalogueFile::kLevelsPerWorld, static_cast<int>(_worlds.size()) - 1))];
  _document =
      std::make_unique<LevelDocument>(_pieces, LevelDocument::Blank("New Level"), kNewLevelTime, world);
  _levelFile.clear();
  _place = at;
  _isNew = true;
  status = "A new level";
  proofText.clear();
  ghost.clear();
}

std::string LevelEditor::Title() const {
  return (_isNew ? "New level " : "Level ") + std::to_string(_place + 1);
}

fs::path LevelEditor::WriteDraft() {
  if (!_document) throw std::runtime_error("no level is open");
  // The folder is made once and then kept, so later drafts overwrite the same path.
  if (!_draft) _draft.emplace("lasso-edit-draft");
  const fs::path file = _draft->path() / "draft.json";
  CatalogueFile::WriteLevelFile(file, _document->level());
  return file;
}

fs::path LevelEditor::Keep() {
  if (!_document) throw std::runtime_error("no level is open");
  CatalogueFile catalogue = CatalogueFile::Load(_dataDir / "levels");
  _place = PutLevel(catalogue, _place, _isNew, *_document);
  _levelFile = catalogue.LevelFile(_place);
  std::error_code ec;
  // Taken after the save, or the editor's own write would look like a change on disk.
  _fileStamp = fs::last_write_time(_levelFile, ec);
  // From here on another Keep rewrites this entry instead of inserting the level a second time.
  _isNew = false;
  _document->MarkSaved();
  return _levelFile;
}

bool LevelEditor::ReadAgainIfChangedOnDisk() {
  if (_isNew || _levelFile.empty() || !_document) return false;
  std::error_code ec;
  const auto stamp = fs::last_write_time(_levelFile, ec);
  if (ec || stamp == _fileStamp) return false;
  // Noted before the outcome is known, so one change on disk gives one message, and a failed read
  // is not tried again until the file changes once more.
  _fileStamp = stamp;
  const std::string name = fs::relative(_levelFile, _dataDir).string();
  if (_document->changed()) {
    status = name + " changed on disk; saving replaces it";
    return false;
  }
  try {
    Open(_place);
  } catch (const std::runtime_error& e) {
    status = std::string("Kept the level as it was: ") + e.what();
    return false;
  }
  status = "Read again " + name + ", changed on disk";
  return true;
}

const fs::path& LevelEditor::WritePlayFolder() {
  if (!_document) throw std::runtime_error("no level is open");
  // A fresh copy each time: a new level's insert renumbers the copy's files, and a folder of its own
  // cannot be mistaken for the last one played by the data folder's cache.
  _play.reset();
  _play.emplace("lasso-edit-play");
  fs::copy(_dataDir, _play->path(), fs::copy_options::recursive);
  CatalogueFile catalogue = CatalogueFile::Load(_play->path() / "levels");
  // Only the copy's catalogue is written. The place, the new flag and the document's changed mark
  // stay as they are, so the level still counts as unsaved.
  _playEntry = PutLevel(catalogue, _place, _isNew, *_document);
  return _play->path();
}

}  // namespace lasso
