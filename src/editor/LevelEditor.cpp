#include "src/editor/LevelEditor.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lasso {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kLevelsPerWorld = 16;  // as the generator lays out the worlds
constexpr int kNewLevelTime = 20;    // seconds: a first guess the designer changes

Json ReadJsonFile(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot open it");
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// Whole or not at all: a crash while writing leaves the old file.
void WriteWhole(const fs::path& file, const std::string& text) {
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, file);
}

// A catalogue entry's template path, refused when it would leave the levels folder.
std::string TemplatePath(const Json& entry, int index) {
  const std::string path = entry.value("template", std::string());
  if (path.rfind("levels/", 0) != 0 || path.find("..") != std::string::npos ||
      path.find('/', 7) != std::string::npos)
    throw std::runtime_error("catalogue entry " + std::to_string(index) + " has no level file in levels/");
  return path;
}

}  // namespace

std::string CatalogueText(const Json& catalogue) {
  std::string out = "{\n";
  for (auto& [key, v] : catalogue.items()) {
    if (key == "data" || key == "worlds") continue;
    out += "  " + Json(key).dump() + ": " + LevelDocument::JsonLine(v) + ",\n";
  }
  auto list = [&](const char* key) {
    const Json items = catalogue.value(key, Json::array());
    std::string s = "  " + Json(key).dump() + ": [\n";
    for (size_t i = 0; i < items.size(); ++i)
      s += "    " + LevelDocument::JsonLine(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    return s + "  ]";
  };
  if (catalogue.contains("worlds")) out += list("worlds") + ",\n";
  return out + list("data") + "\n}\n";
}

LevelEditor::LevelEditor(fs::path dataDir)
    : _dataDir(std::move(dataDir)), _pieces(PieceCatalogue::Load(_dataDir)) {
  const Json catalogue = ReadCatalogue();
  for (const Json& w : catalogue.value("worlds", Json::array()))
    _worlds.push_back(w.value("name", std::string()));
}

LevelEditor::~LevelEditor() = default;

Json LevelEditor::ReadCatalogue() const {
  Json catalogue = ReadJsonFile(_dataDir / "levels" / "catalogue.json");
  if (!catalogue.is_object() || !catalogue.contains("data") || !catalogue["data"].is_array())
    throw std::runtime_error((_dataDir / "levels" / "catalogue.json").string() +
                             ": no \"data\" list of levels");
  return catalogue;
}

int LevelEditor::CatalogueCount() const { return static_cast<int>(ReadCatalogue()["data"].size()); }

void LevelEditor::Open(int entry) {
  const Json catalogue = ReadCatalogue();
  const int count = static_cast<int>(catalogue["data"].size());
  if (entry < 0 || entry >= count)
    throw std::runtime_error("the catalogue's entries are 0.." + std::to_string(count - 1) +
                             "; there is no " + std::to_string(entry));
  const Json& e = catalogue["data"][static_cast<size_t>(entry)];
  const std::string path = TemplatePath(e, entry);
  _document = std::make_unique<LevelDocument>(_pieces, ReadJsonFile(_dataDir / path),
                                              e.value("countTime", 10), e.value("world", std::string()));
  _levelFile = path;
  _place = entry;
  _isNew = false;
  std::error_code ec;
  _fileStamp = fs::last_write_time(_dataDir / path, ec);
  status = "Editing " + path;
}

void LevelEditor::New(int at) {
  const int count = CatalogueCount();
  if (at < 0 || at > count)
    throw std::runtime_error("a new level goes in at a place from 0 to " + std::to_string(count));
  _document = std::make_unique<LevelDocument>(_pieces, LevelDocument::Blank("New Level"), kNewLevelTime,
                                              DefaultWorld(at));
  _levelFile.clear();
  _place = at;
  _isNew = true;
  status = "A new level";
}

std::string LevelEditor::DefaultWorld(int at) const {
  if (_worlds.empty()) return "";
  return _worlds[static_cast<size_t>(std::min(at / kLevelsPerWorld, static_cast<int>(_worlds.size()) - 1))];
}

std::string LevelEditor::Title() const {
  return (_isNew ? "New level " : "Level ") + std::to_string(_place + 1);
}

void LevelEditor::WriteCatalogue(const fs::path& levelsDir, const Json& catalogue) const {
  WriteWhole(levelsDir / "catalogue.json", CatalogueText(catalogue));
}

fs::path LevelEditor::Save() {
  if (!_document) throw std::runtime_error("no level is open");
  Json catalogue = ReadCatalogue();
  Json& data = catalogue["data"];
  const fs::path levels = _dataDir / "levels";
  Json entry = {{"template", ""}, {"countTime", _document->countTime()}};
  if (!_document->world().empty()) entry["world"] = _document->world();
  if (_isNew) {
    int n = static_cast<int>(data.size()) + 1;
    auto name = [](int k) {
      std::ostringstream s;
      s << "levels/level" << (k < 10 ? "0" : "") << k << ".json";
      return s.str();
    };
    while (fs::exists(_dataDir / name(n))) ++n;
    _levelFile = name(n);
    _place = std::min(_place, static_cast<int>(data.size()));
    entry["template"] = _levelFile;
    data.insert(data.begin() + _place, entry);
  } else {
    if (_place >= static_cast<int>(data.size()))
      throw std::runtime_error("the catalogue lost entry " + std::to_string(_place));
    Json& old = data[static_cast<size_t>(_place)];
    old["countTime"] = _document->countTime();
    if (!_document->world().empty()) old["world"] = _document->world();
  }
  WriteWhole(_dataDir / _levelFile, LevelDocument::LevelText(_document->level()));
  WriteCatalogue(levels, catalogue);
  std::error_code ec;
  _fileStamp = fs::last_write_time(_dataDir / _levelFile, ec);
  _isNew = false;
  _document->MarkSaved();
  return _dataDir / _levelFile;
}

bool LevelEditor::ReadAgainIfChangedOnDisk() {
  if (_isNew || _levelFile.empty() || !_document) return false;
  std::error_code ec;
  const auto stamp = fs::last_write_time(_dataDir / _levelFile, ec);
  if (ec || stamp == _fileStamp) return false;
  _fileStamp = stamp;
  if (_document->changed()) {
    status = _levelFile + " changed on disk; saving replaces it";
    return false;
  }
  try {
    Open(_place);
  } catch (const std::runtime_error& e) {
    status = std::string("Kept the level as it was: ") + e.what();
    return false;
  }
  status = "Read again " + _levelFile + ", changed on disk";
  return true;
}

const fs::path& LevelEditor::WritePlayFolder() {
  if (!_document) throw std::runtime_error("no level is open");
  if (!_play) {
    _play.emplace("lasso-edit-play");
    fs::copy(_dataDir, _play->path(), fs::copy_options::recursive);
    _playDir = _play->path();
  }
  // A new name each time, so the data folder's cache cannot mistake it for the last one played.
  static int plays = 0;
  ++plays;
  for (const auto& f : fs::directory_iterator(_playDir / "levels"))
    if (f.path().filename().string().rfind("editing-", 0) == 0) fs::remove(f.path());
  const std::string file = "levels/editing-" + std::to_string(plays) + ".json";
  WriteWhole(_playDir / file, LevelDocument::LevelText(_document->level()));
  Json catalogue = ReadCatalogue();
  Json& data = catalogue["data"];
  Json entry = {{"template", file}, {"countTime", _document->countTime()}};
  if (!_document->world().empty()) entry["world"] = _document->world();
  const size_t at = static_cast<size_t>(std::min(_place, static_cast<int>(data.size())));
  if (_isNew || at == data.size())
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), entry);
  else
    data[at] = entry;
  WriteCatalogue(_playDir / "levels", catalogue);
  return _playDir;
}

}  // namespace lasso
