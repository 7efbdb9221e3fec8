// The catalogue file: read whole and kept as read (ordered JSON, so keys stay where they were),
// checked for what the designer's tools rely on, and written back in make_levels.py's layout. The
// renumbering of an insert is the one delicate mechanism; its note is above Insert.
#include "src/CatalogueFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/util/RegularFile.h"
#include "src/LevelProof.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

constexpr size_t kMaxCatalogueBytes = 16 * 1024 * 1024;  // a few kilobytes a hundred levels
constexpr int kDefaultCountTime = 10;                    // seconds, the game's for an entry without one
constexpr const char* kStaged = ".renumbering";          // a file on its way to the name before it

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// One value on one line, spaced as Python's json.dumps spaces it (", " and ": ", non-ASCII escaped),
// so the files read the same whichever tool wrote them last.
template <class Json>
std::string Inline(const Json& j) {
  std::string out;
  if (j.is_object()) {
    out = "{";
    for (auto it = j.begin(); it != j.end(); ++it)
      out += (it == j.begin() ? "" : ", ") + Json(it.key()).dump(-1, ' ', true) + ": " + Inline(it.value());
    return out + "}";
  }
  if (j.is_array()) {
    out = "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Inline(j[i]);
    return out + "]";
  }
  return j.dump(-1, ' ', true);
}

// `"key": value` at the top of a file: a list one element a line, anything else on the line itself.
template <class Json>
std::string Member(const std::string& key, const Json& value) {
  std::string out = "  " + Json(key).dump(-1, ' ', true) + ": ";
  if (!value.is_array() || value.empty()) return out + Inline(value);
  out += "[\n";
  for (size_t i = 0; i < value.size(); ++i) out += (i ? ",\n    " : "    ") + Inline(value[i]);
  return out + "\n  ]";
}

// `text` into `file` whole or not at all: written beside it, flushed to the disk, then renamed over it.
// The file beside is made as any new file is (0666 less the umask), not private as mkstemp makes it.
void WriteWhole(const fs::path& file, const std::string& text) {
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = (file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()) + "-" +
                                  std::to_string(attempt) + ".tmp"))
               .string();
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail("cannot write " + file.string());
  size_t done = 0;
  int why = 0;
  while (done < text.size() && !why) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0)
      why = EIO;
    else if (errno != EINTR)
      why = errno;
  }
  if (!why && fsync(fd) != 0) why = errno;
  if (close(fd) != 0 && !why) why = errno;
  if (!why && std::rename(temp.c_str(), file.c_str()) != 0) why = errno;
  if (why) {
    unlink(temp.c_str());
    errno = why;
    Fail("cannot write " + file.string());
  }
}

// So that renames and new files survive a power cut in the order they were made.
void SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A rename that never replaces a file: fails with EEXIST when `to` is there. A file system that
// cannot do that in one call gets a hard link and an unlink, which cannot replace either.
void RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EINVAL || errno == ENOSYS) {
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) == 0) return;
      const int why = errno;
      unlink(to.c_str());
      errno = why;
    }
  }
  Fail("cannot rename " + from.string() + " to " + to.filename().string());
}

template <class Json>
std::string LevelText(const Json& level) {
  // The order make_levels.py writes: name, components, children (one object a line), then the rest.
  std::vector<std::string> members;
  for (const char* key : {"name", "components", "children"})
    if (level.contains(key)) members.push_back(Member(key, level[key]));
  for (auto it = level.begin(); it != level.end(); ++it)
    if (it.key() != "name" && it.key() != "components" && it.key() != "children")
      members.push_back(Member(it.key(), it.value()));
  std::string out = "{\n";
  for (size_t i = 0; i < members.size(); ++i) out += members[i] + (i + 1 < members.size() ? ",\n" : "\n");
  return out + "}\n";
}

std::string LevelName(int entry) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", entry + 1);
  return name;
}

// The checks of Load, each throwing with the catalogue's name and the entry at fault.
void CheckWorlds(const ordered_json& doc, const std::string& file) {
  if (!doc.contains("worlds")) return;
  const ordered_json& worlds = doc["worlds"];
  if (!worlds.is_array()) throw std::runtime_error(file + ", field 'worlds': expected a list of worlds");
  for (size_t i = 0; i < worlds.size(); ++i)
    if (!worlds[i].is_object() || !worlds[i].contains("name") || !worlds[i]["name"].is_string())
      throw std::runtime_error(file + ": world " + std::to_string(i) +
                               ": expected an object with a \"name\"");
}

bool HasWorld(const ordered_json& doc, const std::string& name) {
  if (!doc.contains("worlds")) return false;
  for (const ordered_json& w : doc["worlds"])
    if (w["name"] == name) return true;
  return false;
}

void CheckEntry(const ordered_json& doc, size_t i, const engine::Assets& data, const std::string& file) {
  const ordered_json& e = doc["data"][i];
  const std::string where = file + ": level " + std::to_string(i);
  if (!e.is_object()) throw std::runtime_error(where + ": expected an object");
  if (!e.contains("template") || !e["template"].is_string() || e["template"].get<std::string>().empty())
    throw std::runtime_error(where + ", field 'template': every level needs a template file");
  const std::string templ = e["template"].get<std::string>();
  fs::path full;
  try {
    full = data.Resolve(templ);
  } catch (const engine::DataError& err) {
    throw std::runtime_error(where + ", field 'template': " + err.what());
  }
  if (!fs::is_regular_file(full))
    throw std::runtime_error(where + ", field 'template': no file " + full.string());
  if (e.contains("countTime")) {
    const ordered_json& t = e["countTime"];
    if (!t.is_number_integer() || t.get<int64_t>() < 1 || t.get<int64_t>() > 3600)
      throw std::runtime_error(where + ", field 'countTime': expected whole seconds from 1 to 3600");
  }
  if (e.contains("world") && (!e["world"].is_string() || !HasWorld(doc, e["world"].get<std::string>())))
    throw std::runtime_error(where + ", field 'world': expected the name of one of the catalogue's worlds");
}

}  // namespace

CatalogueFile CatalogueFile::Load(const fs::path& levelsDir) {
  CatalogueFile c;
  c._levelsDir = fs::weakly_canonical(fs::absolute(levelsDir));
  if (c._levelsDir.filename().empty()) c._levelsDir = c._levelsDir.parent_path();
  c._dataDir = c._levelsDir.parent_path();
  const fs::path path = c._levelsDir / "catalogue.json";
  const std::string file = path.string();
  std::string text;
  try {
    text = engine::ReadRegularFile(path, kMaxCatalogueBytes);
  } catch (const engine::FileRefused& e) {
    throw std::runtime_error(e.what());
  }
  try {
    c._doc = ordered_json::parse(text);
  } catch (const ordered_json::parse_error& e) {
    throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
  }
  if (!c._doc.is_object() || !c._doc.contains("data") || !c._doc["data"].is_array())
    throw std::runtime_error(file + ": expected { \"data\": [ level entries ] }");
  CheckWorlds(c._doc, file);
  const engine::Assets data(c._dataDir);
  for (size_t i = 0; i < c._doc["data"].size(); ++i) CheckEntry(c._doc, i, data, file);
  return c;
}

ordered_json& CatalogueFile::Entry(int entry) {
  return const_cast<ordered_json&>(static_cast<const CatalogueFile*>(this)->Entry(entry));
}

const ordered_json& CatalogueFile::Entry(int entry) const {
  if (entry < 0 || entry >= Count())
    throw std::out_of_range("catalogue entry " + std::to_string(entry) + ": the entries are 0.." +
                            std::to_string(Count() - 1));
  return _doc["data"][static_cast<size_t>(entry)];
}

int CatalogueFile::Count() const { return static_cast<int>(_doc["data"].size()); }

fs::path CatalogueFile::LevelFile(int entry) const {
  return (_dataDir / Entry(entry)["template"].get<std::string>()).lexically_normal();
}

float CatalogueFile::CountTime(int entry) const {
  return static_cast<float>(Entry(entry).value("countTime", kDefaultCountTime));
}

void CatalogueFile::SetCountTime(int entry, float seconds) {
  const std::optional<int> whole = WholeCountTime(seconds);
  if (!whole) throw std::invalid_argument("a level's time limit is whole seconds from 1 to 3600");
  Entry(entry)["countTime"] = *whole;
}

std::string CatalogueFile::World(int entry) const { return Entry(entry).value("world", ""); }

void CatalogueFile::SetWorld(int entry, const std::string& world) {
  const ordered_json none = ordered_json::array();
  const ordered_json& worlds = _doc.contains("worlds") ? _doc["worlds"] : none;
  const bool known = std::any_of(worlds.begin(), worlds.end(),
                                 [&](const ordered_json& w) { return w.value("name", "") == world; });
  if (!known) throw std::invalid_argument("the catalogue has no world \"" + world + "\"");
  Entry(entry)["world"] = world;
}

void CatalogueFile::FollowPlaces() {
  if (!_doc.contains("worlds") || _doc["worlds"].empty()) return;
  const ordered_json& worlds = _doc["worlds"];
  for (int i = 0; i < Count(); ++i) {
    const size_t world = std::min(static_cast<size_t>(i / kLevelsPerWorld), worlds.size() - 1);
    Entry(i)["world"] = worlds[world]["name"];
  }
}

// Renumbering. Every file that must change its name is first renamed to a staging name (its new name
// with ".renumbering" after it), then from there to its new name; the new level is written straight
// to its staging name. No rename may replace a file (RENAME_NOREPLACE), so a file that stands in the
// way stops the insert instead of being lost, and two files can swap names as well as shift. Every
// rename is logged; when one fails, or catalogue.json cannot be written, the log is undone backwards
// and the new level's file removed, so the folder is as it was. Should the process die half way, each
// level's text is under its old name, its staging name or its new name, and catalogue.json is the old
// one: nothing is lost, and the staging names say where each file was going.
int CatalogueFile::Insert(int at, const nlohmann::ordered_json& level, float countTime) {
  if (at < 0 || at > Count())
    throw std::invalid_argument("a new level goes at 0.." + std::to_string(Count()) + ", not " +
                                std::to_string(at));
  const std::optional<int> seconds = WholeCountTime(countTime);
  if (!seconds) throw std::invalid_argument("a level's time limit is whole seconds from 1 to 3600");
  if (!level.is_object()) throw std::invalid_argument("a level template is a JSON object");
  const std::string prefix = _levelsDir.filename().string() + "/";
  const std::string file = (_levelsDir / "catalogue.json").string();

  // Where every entry's file is now ("" for the new one) and where its place puts it.
  struct Move {
    fs::path from, to;
  };
  std::vector<std::string> templates;
  for (int i = 0; i < Count(); ++i) templates.push_back(Entry(i)["template"].get<std::string>());
  templates.insert(templates.begin() + at, "");
  std::map<fs::path, int> owner;  // which entry plays each file
  for (int i = 0; i < Count(); ++i)
    if (!owner.emplace(LevelFile(i), i).second)
      throw std::runtime_error(file + ": levels " + std::to_string(owner[LevelFile(i)]) + " and " +
                               std::to_string(i) + " play the same file " + LevelFile(i).string() +
                               "; renumbering needs a file each");
  std::vector<Move> moves;
  for (size_t i = 0; i < templates.size(); ++i) {
    const fs::path to = (_dataDir / (prefix + LevelName(static_cast<int>(i)))).lexically_normal();
    const fs::path from = templates[i].empty() ? fs::path() : (_dataDir / templates[i]).lexically_normal();
    if (from != to) moves.push_back({from, to});
  }
  for (const Move& m : moves) {
    if (fs::exists(fs::symlink_status(m.to)) && !owner.contains(m.to))
      throw std::runtime_error(m.to.string() +
                               " is in the way: it is no catalogue level's file; move it away first");
    fs::path staged = m.to.string() + kStaged;
    if (fs::exists(fs::symlink_status(staged)))
      throw std::runtime_error(staged.string() +
                               " is in the way (left by a renumbering that stopped half way?)");
  }

  const ordered_json before = _doc;
  std::vector<std::pair<fs::path, fs::path>> done;  // renames made, in order
  fs::path created;                                 // the new level's staged file, once written
  try {
    for (const Move& m : moves) {
      const fs::path staged = m.to.string() + kStaged;
      if (m.from.empty()) {
        WriteWhole(staged, LevelText(level));
        created = staged;
      } else {
        RenameNoReplace(m.from, staged);
        done.push_back({m.from, staged});
      }
    }
    for (const Move& m : moves) {
      const fs::path staged = m.to.string() + kStaged;
      RenameNoReplace(staged, m.to);
      done.push_back({staged, m.to});
    }
    SyncFolder(_levelsDir);
    ordered_json entry = {{"template", ""}, {"countTime", *seconds}};
    _doc["data"].insert(_doc["data"].begin() + at, entry);
    for (int i = 0; i < Count(); ++i) Entry(i)["template"] = prefix + LevelName(i);
    FollowPlaces();
    Save();
  } catch (const std::exception& e) {
    _doc = before;
    std::string stuck;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      try {
        RenameNoReplace(it->second, it->first);
      } catch (const std::runtime_error& undo) {
        stuck += "; " + std::string(undo.what()) + " (to undo the renumbering)";
      }
    }
    if (!created.empty()) unlink(created.c_str());
    SyncFolder(_levelsDir);
    throw std::runtime_error(std::string(e.what()) + (stuck.empty() ? "; nothing was changed" : stuck));
  }
  return at;
}

void CatalogueFile::Save() const {
  std::string text = "{\n";
  for (auto it = _doc.begin(); it != _doc.end(); ++it)
    text += (it == _doc.begin() ? "" : ",\n") + Member(it.key(), it.value());
  WriteWhole(_levelsDir / "catalogue.json", text + "\n}\n");
  SyncFolder(_levelsDir);
}

void CatalogueFile::WriteLevelFile(const fs::path& file, const nlohmann::ordered_json& level) {
  WriteWhole(file, LevelText(level));
}

}  // namespace lasso
