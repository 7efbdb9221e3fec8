/*
 * Reads the kinds of piece and the rope's anchor from JSON into a list that is searched by name.
 * Load either returns a catalogue with at least one kind or throws std::runtime_error with the
 * file's path in front.
 */
#include "src/editor/PieceCatalogue.h"

#include <fstream>
#include <stdexcept>

namespace lasso {

PieceCatalogue PieceCatalogue::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / "levels" / "pieces.json";
  std::ifstream in(file);
  if (!in)
    throw std::runtime_error(file.string() + ": cannot open it (tools/levels/make_levels.py writes it)");
  PieceCatalogue out;
  try {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    // Without this key the default anchor stays; a list of fewer than two numbers throws.
    if (j.contains("anchor")) out._anchor = {j["anchor"].at(0).get<float>(), j["anchor"].at(1).get<float>()};
    for (const nlohmann::ordered_json& p : j.at("pieces")) {
      PieceKind k{p.at("kind").get<std::string>(), p.at("label").get<std::string>(),
                  p.value("objects", nlohmann::ordered_json::array()),
                  p.value("trash", nlohmann::ordered_json::array())};
      // The empty-array default covers only a missing key, so a null or an object given there is
      // refused here.
      if (!k.objects.is_array() || !k.trash.is_array() || k.objects.size() + k.trash.size() == 0)
        throw std::runtime_error("piece '" + k.kind + "' has no objects");
      out._kinds.push_back(std::move(k));
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  if (out._kinds.empty()) throw std::runtime_error(file.string() + ": no pieces");
  return out;
}

// The first match wins. The pointer leads into this catalogue's own list, so it must not outlive
// it; null means an unknown kind.
const PieceKind* PieceCatalogue::Find(const std::string& kind) const {
  for (const PieceKind& k : _kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

std::string PieceCatalogue::KindNames() const {
  std::string out;
  for (const PieceKind& k : _kinds) out += (out.empty() ? "" : ", ") + k.kind;
  return out;
}

}  // namespace lasso
