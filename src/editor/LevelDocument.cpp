/*
 * Holds a level as a JSON tree with its time limit, world and selection in one State, and changes
 * it only by whole edits that can be undone. An edit checks its input and the selection first,
 * then calls Edit() to snapshot the state, and only then touches the JSON. Pieces are numbered by
 * their place in the list Pieces() builds, so adding or removing objects can renumber them, and
 * the selection has to be found again afterwards. Moves go through Shift(), which carries a
 * piece's waypoints along, and the geometric edits finish with KeepOnScreen(). Undo and redo swap
 * entire states, selection included.
 */
#include "src/editor/LevelDocument.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace lasso {
namespace {

using Json = nlohmann::ordered_json;
using engine::Vec2;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr Vec2 kDuplicateOffset{0.4f, -0.4f};  // world units: the copy lies beside its original

// Positions and scales are written with two decimals, which keeps the JSON short; 1.234 becomes
// 1.23. KeepOnScreen() has to allow for this rounding.
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

// Where an object lies in the world: its parent's pose, then its own position, rotation and scale.
struct Pose {
  Vec2 position;
  float rotation = 0;  // degrees
  Vec2 scale{1, 1};
  // Scales first, then rotates counterclockwise, then translates; another order would give other
  // points. With position (1, 0), rotation 90 and scale (2, 1), the point (1, 0) becomes (2, 0),
  // then (0, 2), then (1, 2).
  Vec2 Apply(Vec2 p) const {
    const float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
    const Vec2 q{p.x * scale.x, p.y * scale.y};
    return position + Vec2{c * q.x - s * q.y, s * q.x + c * q.y};
  }
};

// A single number stands for both axes, so a scale of 1.5 reads as (1.5, 1.5). A missing key
// arrives here as null and, like an array of the wrong length or with non-numbers, yields the
// fallback.
Vec2 ReadVec(const Json& j, Vec2 fallback) {
  if (j.is_number()) return {j.get<float>(), j.get<float>()};
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
    return {j[0].get<float>(), j[1].get<float>()};
  return fallback;
}
Vec2 PositionOf(const Json& o) { return ReadVec(o.value("position", Json()), {0, 0}); }
Vec2 ScaleOf(const Json& o) { return ReadVec(o.value("scale", Json()), {1, 1}); }
float RotationOf(const Json& o) {
  // Fetched as raw Json and tested afterwards, because asking value() for a float directly would
  // throw when the key holds another type.
  const Json r = o.value("rotation", Json());
  return r.is_number() ? r.get<float>() : 0.0f;
}

// Carries a parent's pose down one level: the child's position goes through the parent's full
// transform, while angles add and scales multiply per axis. A default Pose as parent leaves the
// object's own values unchanged.
Pose Child(const Pose& parent, const Json& o) {
  const Vec2 s = ScaleOf(o);
  return {parent.Apply(PositionOf(o)),
          parent.rotation + RotationOf(o),
          {parent.scale.x * s.x, parent.scale.y * s.y}};
}

// True if at least one component has a type in the set. The contains() test must come first, since
// operator[] on a const Json may not be given a missing key.
bool HasComponent(const Json& o, const std::set<std::string>& types) {
  if (!o.contains("components") || !o["components"].is_array()) return false;
  for (const Json& c : o["components"])
    if (c.is_object() && types.count(c.value("type", std::string()))) return true;
  return false;
}

// Components that give an object a body of its own. PiecePoint() uses the set to tell such an
// object from a mere group whose children are the visible part.
const std::set<std::string> kSolid = {"BoxCollider2D", "CircleCollider2D", "ShapeRenderer",
                                      "SkeletonAnimation"};

// The box round an object's colliders and its children's, world units; empty() when it has none.
struct Box {
  // Starts inside out, so the first Add() sets both corners to that point. As Add() updates both
  // axes together, testing x alone is enough for empty().
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  bool empty() const { return min.x > max.x; }
  void Add(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
};
// `pictures`: what is drawn counts too (a hammer's handle, a bin's lid), not only what collides.
void AddBounds(const Json& o, const Pose& pose, Box& box, bool pictures) {
  if (o.contains("components") && o["components"].is_array())
    for (const Json& c : o["components"]) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", std::string());
      const Vec2 offset = ReadVec(c.value("offset", Json()), {0, 0});
      if (type == "BoxCollider2D") {
        const Vec2 size = ReadVec(c.value("size", Json()), {1, 1});
        for (float sx : {-0.5f, 0.5f})
          for (float sy : {-0.5f, 0.5f}) box.Add(pose.Apply(offset + Vec2{sx * size.x, sy * size.y}));
      } else if (type == "ShapeRenderer" && pictures) {
        // What the player sees counts too: a hammer's handle, a bin's lid.
        for (const Json& shape : c.value("shapes", Json::array())) {
          const Vec2 at = ReadVec(shape.value("offset", Json()), {0, 0});
          const std::string kind = shape.value("type", std::string());
          if (kind == "roundedRect") {
            const Vec2 size = ReadVec(shape.value("size", Json()), {1, 1});
            for (float sx : {-0.5f, 0.5f})
              for (float sy : {-0.5f, 0.5f}) box.Add(pose.Apply(at + Vec2{sx * size.x, sy * size.y}));
          } else if (kind == "circle") {
            const float r = shape.value("radius", 0.5f);
            // The corners of the square round the circle are transformed, which takes in uneven
            // scaling; on a turned object the resulting box can be larger than the circle itself.
            for (Vec2 d : {Vec2{-r, -r}, Vec2{r, -r}, Vec2{r, r}, Vec2{-r, r}}) box.Add(pose.Apply(at + d));
          } else if (kind == "polygon") {
            for (const Json& p : shape.value("points", Json::array()))
              box.Add(pose.Apply(at + ReadVec(p, {0, 0})));
          }
        }
      } else if (type == "CircleCollider2D") {
        // A collider circle stays round under uneven scale and takes the larger axis: radius 0.5
        // at scale (2, 1) counts as 1. Absolute values keep a mirrored object's radius positive.
        const float r = c.value("radius", 0.5f) * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
        const Vec2 centre = pose.Apply(offset);
        box.Add(centre - Vec2{r, r});
        box.Add(centre + Vec2{r, r});
      }
    }
  if (o.contains("children") && o["children"].is_array())
    for (const Json& child : o["children"])
      if (child.is_object()) AddBounds(child, Child(pose, child), box, pictures);
}

// Visits string values at every depth but not object keys. The callback may rewrite them in place,
// which is how Place() fills in its ids.
void ForEachString(Json& j, const std::function<void(std::string&)>& f) {
  if (j.is_string()) {
    f(j.get_ref<std::string&>());
  } else if (j.is_array() || j.is_object()) {
    for (auto& v : j) ForEachString(v, f);
  }
}
void ForEachString(const Json& j, const std::function<void(const std::string&)>& f) {
  if (j.is_string()) {
    f(j.get_ref<const std::string&>());
  } else if (j.is_array() || j.is_object()) {
    for (const auto& v : j) ForEachString(v, f);
  }
}
// Follows only "id" and "children", so an "id" inside a component's data is not collected.
void CollectIds(const Json& o, std::set<std::string>& ids) {
  if (!o.is_object()) return;
  if (o.contains("id") && o["id"].is_string()) ids.insert(o["id"].get<std::string>());
  if (o.contains("children") && o["children"].is_array())
    for (const Json& c : o["children"]) CollectIds(c, ids);
}
// Renames ids (and the "#id" references to them) within `j` by `names`.
void RenameIds(Json& j, const std::map<std::string, std::string>& names) {
  // References can sit anywhere in component data, so the walk covers every value. The "id" entry
  // is handled apart and skipped in the loop, so it can't be taken for a reference and renamed a
  // second time.
  if (j.is_object()) {
    if (j.contains("id") && j["id"].is_string()) {
      auto it = names.find(j["id"].get<std::string>());
      if (it != names.end()) j["id"] = it->second;
    }
    for (auto& [key, v] : j.items())
      if (key != "id") RenameIds(v, names);
  } else if (j.is_array()) {
    for (auto& v : j) RenameIds(v, names);
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Only a string that is a reference as a whole counts. With e1 mapped to e4, "#e1" becomes
    // "#e4"; a name absent from the map, such as "#trash" when a piece is copied, keeps pointing
    // where it did.
    if (s.size() > 1 && s[0] == '#') {
      auto it = names.find(s.substr(1));
      if (it != names.end()) j = "#" + it->second;
    }
  }
}

bool IsTrashContainer(const Json& o) { return o.value("id", std::string()) == "trash"; }
// The rope's anchor when the level moves it: a bare marker of that name.
bool IsAnchor(const Json& o) {
  return o.is_object() && o.value("name", std::string()) == "Anchor" && !o.contains("components");
}
// Waypoints are bare markers: no components, no children.
bool IsPiece(const Json& o) {
  // The anchor has neither components nor children, so it must be let through before the general
  // test, which would take it for a waypoint. Objects carrying the tutorial check or the ink
  // setting are left out, so they can't be selected, moved or deleted as pieces.
  if (IsAnchor(o)) return true;
  return o.is_object() && !IsTrashContainer(o) && (o.contains("components") || o.contains("children")) &&
         !HasComponent(o, {"CheckToShowTutorial", "LevelInk"});
}

void SetPosition(Json& o, Vec2 p) { o["position"] = {Round2(p.x), Round2(p.y)}; }

}  // namespace

// World units, 5.6 wide and 10 high. The vertical middle is y = 1, not 0, which matters when
// KeepOnScreen() centres something too big.
const WorldBox LevelDocument::kScreen{{-2.8f, -4.0f}, {2.8f, 6.0f}};

std::optional<Vec2> LevelDocument::anchor() const {
  for (const Json& c : _now.level["children"])
    if (IsAnchor(c)) return PositionOf(c);
  return std::nullopt;
}

LevelDocument::LevelDocument(const PieceCatalogue& pieces, Json level, int countTime, std::string world)
    : _pieces(pieces) {
  if (!level.is_object()) throw EditRefused("a level template is one JSON object");
  // The const methods index "children" without checking for it, so the key has to exist from here
  // on.
  if (!level.contains("children") || !level["children"].is_array()) level["children"] = Json::array();
  _now.level = std::move(level);
  _now.countTime = countTime;
  _now.world = std::move(world);
  // Called for its side effect: it adds the trash container if the level lacks one. This happens
  // before any Edit(), so it leaves no undo step.
  TrashList(_now);
}

Json LevelDocument::Blank(const std::string& name) {
  return {{"name", name},
          {"components", Json::array({{{"type", "ObjManager"}, {"trashContainer", "#trash"}}})},
          {"children",
           Json::array({{{"id", "trash"}, {"name", "TrashContainer"}, {"children", Json::array()}}})}};
}

// The order defines piece numbers: level pieces first, then those in the trash container. Adding a
// level piece therefore raises the number of every trash piece by one. Each ref keeps the raw
// index in its own list, which differs from the piece number when waypoints or settings lie
// between pieces.
std::vector<LevelDocument::PieceRef> LevelDocument::Pieces() const {
  std::vector<PieceRef> out;
  const Json& children = _now.level["children"];
  for (size_t i = 0; i < children.size(); ++i)
    if (IsPiece(children[i])) out.push_back({false, i});
  for (const Json& c : children)
    if (IsTrashContainer(c) && c.contains("children"))
      for (size_t i = 0; i < c["children"].size(); ++i) out.push_back({true, i});
  return out;
}

// Finds the list or creates it, so callers can append to the result at once. The reference points
// into the level's children; fetch it again after changing that array.
Json& LevelDocument::TrashList(State& s) {
  for (Json& c : s.level["children"])
    if (IsTrashContainer(c)) {
      if (!c.contains("children") || !c["children"].is_array()) c["children"] = Json::array();
      return c["children"];
    }
  s.level["children"].push_back({{"id", "trash"}, {"name", "TrashContainer"}, {"children", Json::array()}});
  return s.level["children"].back()["children"];
}

const Json& LevelDocument::TrashList(const State& s) {
  // A const state can't be given a container, so a shared empty array stands in and the reference
  // returned outlives the call.
  static const Json none = Json::array();
  for (const Json& c : s.level["children"])
    if (IsTrashContainer(c) && c.contains("children") && c["children"].is_array()) return c["children"];
  return none;
}

// A ref holds only an index, so it is good until something is inserted before it or erased from
// the same list.
Json& LevelDocument::Object(State& s, PieceRef r) {
  return r.trash ? TrashList(s)[r.index] : s.level["children"][r.index];
}

const Json& LevelDocument::Object(const State& s, PieceRef r) {
  return r.trash ? TrashList(s)[r.index] : s.level["children"][r.index];
}

const Json& LevelDocument::PieceObject(int i) const {
  // at() throws for a number out of range, and a negative one becomes a huge size_t and throws
  // too.
  return Object(_now, Pieces().at(static_cast<size_t>(i)));
}

// The point that Move() and Place() put on the target. A group without a body is represented by
// its first child: a group at (0, 0) with that child at (1, 2) has its point at (1, 2). Shifting
// the group by some delta moves this point by the same delta, which those callers rely on.
Vec2 LevelDocument::PiecePoint(int i) const {
  const Json& o = PieceObject(i);
  const Pose pose = Child({}, o);
  if (!HasComponent(o, kSolid) && o.contains("children") && o["children"].is_array() &&
      !o["children"].empty())
    return pose.Apply(PositionOf(o["children"][0]));
  return pose.position;
}

WorldBox LevelDocument::PieceBox(int i) const { return BoxOf(i, true); }

WorldBox LevelDocument::BoxOf(int i, bool pictures) const {
  const Json& o = PieceObject(i);
  Box box;
  AddBounds(o, Child({}, o), box, pictures);
  // Waypoints belong to the box, so keeping a walker on screen keeps its whole path there.
  for (Vec2 p : PiecePath(i)) box.Add(p);
  // Something with neither bounds nor path, such as the anchor, still gets a 0.6 by 0.6 box so
  // that it can be hit by SelectAt().
  if (box.empty()) {
    const Vec2 p = PiecePoint(i);
    box.Add(p - Vec2{0.3f, 0.3f});
    box.Add(p + Vec2{0.3f, 0.3f});
  }
  return {box.min, box.max};
}

// Finds the waypoints a piece owns by gathering every "#id" string inside it and matching those
// against top-level objects that are neither pieces nor the trash container. An object without an
// id reads as "", which is never in the set. The indices ascend and refer to the level's children,
// even for a trash piece.
std::vector<size_t> LevelDocument::Companions(const State& s, PieceRef r) const {
  std::set<std::string> named;
  ForEachString(Object(s, r), [&](const std::string& v) {
    if (v.size() > 1 && v[0] == '#') named.insert(v.substr(1));
  });
  std::vector<size_t> out;
  const Json& children = s.level["children"];
  for (size_t i = 0; i < children.size(); ++i)
    if (!IsPiece(children[i]) && !IsTrashContainer(children[i]) &&
        named.count(children[i].value("id", std::string())))
      out.push_back(i);
  return out;
}

// Points follow the markers' order in the level, not the order in which the piece names them.
std::vector<Vec2> LevelDocument::PiecePath(int i) const {
  std::vector<Vec2> out;
  for (size_t c : Companions(_now, Pieces().at(static_cast<size_t>(i))))
    out.push_back(PositionOf(_now.level["children"][c]));
  return out;
}

// 0 means the level has no ink setting, matching what SetInk() accepts to remove it.
int LevelDocument::ink() const {
  for (const Json& c : _now.level["children"])
    if (HasComponent(c, {"LevelInk"}))
      for (const Json& comp : c["components"])
        if (comp.value("type", std::string()) == "LevelInk") return comp.value("maxPointCount", 0);
  return 0;
}

// Call this before Edit(): a refusal must leave no undo step behind. The range test also catches a
// selection that no longer matches the piece list.
int LevelDocument::RequireSelection() const {
  if (!_now.selected || *_now.selected < 0 || *_now.selected >= PieceCount())
    throw EditRefused("nothing is selected");
  return *_now.selected;
}

// Must run before the state is changed, since it stores _now as the state to return to.
void LevelDocument::Edit() {
  ++_version;
  _changed = true;
  // Within a gesture only the first edit takes a snapshot, so a drag made of many moves is undone
  // in one step. The version has already risen by then, so each of those moves still shows as a
  // change.
  if (_gesture && _gestureStarted) return;
  _gestureStarted = _gesture;
  _undo.push_back(_now);
  _redo.clear();
}

// Grid multiples are rounded to hundredths as well, so both branches give values SetPosition()
// stores unchanged. With a grid of 0.25, for example, 1.3 would go to 1.25.
Vec2 LevelDocument::Snapped(Vec2 p) const {
  if (!snap) return {Round2(p.x), Round2(p.y)};
  return {Round2(std::round(p.x / kGrid) * kGrid), Round2(std::round(p.y / kGrid) * kGrid)};
}

// Waypoints are siblings of the piece, not its children, so they don't follow its position and
// must be moved by the same delta.
void LevelDocument::Shift(State& s, PieceRef r, Vec2 delta) {
  Json& o = Object(s, r);
  for (size_t c : Companions(s, r))
    SetPosition(s.level["children"][c], PositionOf(s.level["children"][c]) + delta);
  SetPosition(o, PositionOf(o) + delta);
}

void LevelDocument::KeepOnScreen(PieceRef r) {
  // BoxOf() takes a piece number, so the ref is translated back by searching the list.
  auto pieces = Pieces();
  const auto it = std::find_if(pieces.begin(), pieces.end(),
                               [&](PieceRef p) { return p.trash == r.trash && p.index == r.index; });
  // What collides stays on screen; a hammer's handle may reach in from beyond its edge.
  const WorldBox box = BoxOf(static_cast<int>(it - pieces.begin()), false);
  // Gives the shift for one axis, 0 if the span already fits. A path from -2 to 4 is wider than
  // the 5.6 available, so its middle at 1 is moved by -1 to the screen's middle at 0.
  auto fit = [](float lo, float hi, float min, float max) {
    if (hi - lo > max - min) return (min + max) / 2 - (lo + hi) / 2;  // too big: centred
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
  };
  const Vec2 delta{fit(box.min.x, box.max.x, kScreen.min.x, kScreen.max.x),
                   fit(box.min.y, box.max.y, kScreen.min.y, kScreen.max.y)};
  // The shift is rounded away from zero to a whole hundredth, so storing the position can't leave
  // an edge just outside. A right edge at 2.923 needs -0.123; -0.12 would leave it at 2.803, past
  // 2.8, while -0.13 brings it to 2.793.
  if (delta.x != 0 || delta.y != 0)
    Shift(_now, r,
          {std::ceil(std::fabs(delta.x) * 100) / 100 * (delta.x < 0 ? -1.f : 1.f),
           std::ceil(std::fabs(delta.y) * 100) / 100 * (delta.y < 0 ? -1.f : 1.f)});
}

// Ids of one placed piece share a stem, as in "e2" and "e2-door", so a stem is free only if no id
// equals it or continues it with a dash. With e1 and e2-door present the answer is e3. The dash in
// the test keeps e10 from blocking e1.
std::string LevelDocument::FreshId(const State& s) const {
  std::set<std::string> ids;
  CollectIds(s.level, ids);
  for (int n = 1;; ++n) {
    const std::string id = "e" + std::to_string(n);
    const auto clash = std::find_if(
        ids.begin(), ids.end(), [&](const std::string& x) { return x == id || x.rfind(id + "-", 0) == 0; });
    if (clash == ids.end()) return id;
  }
}

void LevelDocument::Place(const std::string& kind, Vec2 at) {
  const PieceKind* k = _pieces.Find(kind);
  if (!k) throw EditRefused("there is no piece '" + kind + "' (" + _pieces.KindNames() + ")");
  if (k->trash.empty() && k->objects.size() == 1 && IsAnchor(k->objects[0])) {
    // One anchor a level: placing it again moves it.
    const auto pieces = Pieces();
    for (size_t i = 0; i < pieces.size(); ++i)
      if (!pieces[i].trash && IsAnchor(_now.level["children"][pieces[i].index])) {
        // Move() works on the selection, so the existing anchor is selected first. Move() also
        // makes the undo step, hence the return before Edit().
        _now.selected = static_cast<int>(i);
        Move(at);
        return;
      }
  }
  Edit();
  const std::string uid = FreshId(_now);
  // One uid fills every object of the piece, so ids and the references between them still match:
  // "{uid}-a" and "#{uid}-a" become "e3-a" and "#e3-a". The loop ends because the uid never
  // contains the placeholder.
  auto fill = [&](Json j) {
    ForEachString(j, [&](std::string& v) {
      for (size_t at = v.find("{uid}"); at != std::string::npos; at = v.find("{uid}")) v.replace(at, 5, uid);
    });
    return j;
  };
  Json& children = _now.level["children"];
  // The first object added is taken as the piece itself, or the first trash object if the kind has
  // any, so a kind must list its main object ahead of its waypoints.
  PieceRef main{false, children.size()};
  for (const Json& o : k->objects) children.push_back(fill(o));
  if (!k->trash.empty()) {
    Json& trash = TrashList(_now);
    main = {true, trash.size()};
    for (const Json& o : k->trash) trash.push_back(fill(o));
  }
  auto pieces = Pieces();
  const auto it = std::find_if(pieces.begin(), pieces.end(),
                               [&](PieceRef p) { return p.trash == main.trash && p.index == main.index; });
  _now.selected = static_cast<int>(it - pieces.begin());
  const Vec2 to = Snapped(at);
  // The objects arrive at their catalogue positions; shifting by the difference brings the piece's
  // point to the target and keeps the layout of its waypoints. KeepOnScreen() may then move it off
  // the grid.
  Shift(_now, main, to - PiecePoint(*_now.selected));
  KeepOnScreen(main);
}

// A miss clears the selection. Selecting doesn't go through Edit(), so it adds no undo step and
// leaves the version as it was.
bool LevelDocument::SelectAt(Vec2 at) {
  std::optional<int> best;
  float bestArea = 0;
  for (int i = 0; i < PieceCount(); ++i) {
    WorldBox b = PieceBox(i);
    b.min = b.min - Vec2{0.1f, 0.1f}, b.max = b.max + Vec2{0.1f, 0.1f};  // a finger's slack
    if (!b.Contains(at)) continue;
    const float area = (b.max.x - b.min.x) * (b.max.y - b.min.y);
    // With equal areas the later piece in the list wins, because of the <=.
    if (!best || area <= bestArea) best = i, bestArea = area;  // the smallest: a gem lying in mud
  }
  _now.selected = best;
  return best.has_value();
}

void LevelDocument::Move(Vec2 to) {
  const int i = RequireSelection();
  Edit();
  const PieceRef r = Pieces()[static_cast<size_t>(i)];
  // The target is snapped, not the delta, so a piece that lay off the grid lands on it.
  Shift(_now, r, Snapped(to) - PiecePoint(i));
  KeepOnScreen(r);
}

void LevelDocument::Rotate(float degrees) {
  if (!std::isfinite(degrees)) throw EditRefused("a rotation is a number of degrees");
  const int i = RequireSelection();
  Edit();
  const PieceRef r = Pieces()[static_cast<size_t>(i)];
  Json& o = Object(_now, r);
  // fmod keeps the sign of its input, so negative results are lifted by a full turn: 350 + 15
  // gives 5, and 10 - 15 gives -5, then 355. Waypoints are not turned with the piece.
  float turned = std::fmod(RotationOf(o) + degrees, 360.0f);
  if (turned < 0) turned += 360;
  o["rotation"] = std::round(turned * 10) / 10;
  KeepOnScreen(r);
}

void LevelDocument::Scale(float factor) {
  if (!std::isfinite(factor) || factor <= 0) throw EditRefused("a scale is a factor above 0");
  const int i = RequireSelection();
  Edit();
  const PieceRef r = Pieces()[static_cast<size_t>(i)];
  Json& o = Object(_now, r);
  const Vec2 s = ScaleOf(o);
  auto clamp = [&](float v) { return Round2(std::clamp(v * factor, kMinScale, kMaxScale)); };
  // An even scale is written back as one number and an uneven one as a pair, each axis clamped by
  // itself. Steps build on the rounded value: 1 times 1.25 is 1.25, and again gives 1.5625, stored
  // as 1.56 if the limits allow it.
  if (s.x == s.y)
    o["scale"] = clamp(s.x);
  else
    o["scale"] = {clamp(s.x), clamp(s.y)};
  KeepOnScreen(r);
}

void LevelDocument::Duplicate() {
  const int i = RequireSelection();
  Edit();
  const PieceRef r = Pieces()[static_cast<size_t>(i)];
  Json copy = Object(_now, r);
  std::vector<Json> companions;
  // Companions are copied too, so the duplicate gets its own path instead of sharing the
  // original's waypoints.
  for (size_t c : Companions(_now, r)) companions.push_back(_now.level["children"][c]);
  std::set<std::string> ids;
  CollectIds(copy, ids);
  for (const Json& c : companions) CollectIds(c, ids);
  const std::string uid = FreshId(_now);
  std::map<std::string, std::string> names;
  std::set<std::string> taken;
  for (const std::string& id : ids) {
    const size_t dash = id.find('-');
    // The part from the first dash on is kept and the stem replaced: e1 and e1-a become e4 and
    // e4-a. Ids that would collide get a number, so "door" and "gate" become e4 and e4-2.
    std::string name = uid + (dash == std::string::npos ? "" : id.substr(dash));
    for (int n = 2; taken.count(name); ++n) name = uid + "-" + std::to_string(n);
    taken.insert(name);
    names[id] = name;
  }
  RenameIds(copy, names);
  Json& list = r.trash ? TrashList(_now) : _now.level["children"];
  list.push_back(copy);
  // Taken before the companions are appended: for a level piece they go into this same list, and
  // its last index would then be a waypoint's.
  const PieceRef added{r.trash, list.size() - 1};
  for (Json& c : companions) {
    RenameIds(c, names);
    _now.level["children"].push_back(c);
  }
  // The copy's number is looked up afresh, as a level piece added at the end still comes before
  // the trash pieces.
  auto pieces = Pieces();
  const auto it = std::find_if(pieces.begin(), pieces.end(),
                               [&](PieceRef p) { return p.trash == added.trash && p.index == added.index; });
  _now.selected = static_cast<int>(it - pieces.begin());
  Shift(_now, added, kDuplicateOffset);
  KeepOnScreen(added);
}

void LevelDocument::Delete() {
  const int i = RequireSelection();
  Edit();
  const PieceRef r = Pieces()[static_cast<size_t>(i)];
  // Collected while the piece still exists, since its references are what identify the waypoints.
  std::vector<size_t> fromLevel = Companions(_now, r);
  if (r.trash)
    TrashList(_now).erase(r.index);
  else
    fromLevel.push_back(r.index);
  // Erasing from the highest index down keeps the remaining indices valid. A trash piece has been
  // removed from its own list by now, which doesn't disturb these.
  std::sort(fromLevel.rbegin(), fromLevel.rend());
  for (size_t c : fromLevel) _now.level["children"].erase(c);
  _now.selected.reset();
}

void LevelDocument::SetTime(int seconds) {
  // Checked before Edit(), so a refused value changes nothing and adds no undo step.
  if (seconds < kMinTime || seconds > kMaxTime)
    throw EditRefused("a time limit is " + std::to_string(kMinTime) + " to " + std::to_string(kMaxTime) +
                      " seconds");
  Edit();
  _now.countTime = seconds;
}

void LevelDocument::SetInk(int nodes) {
  if (nodes < 0 || nodes > kMaxInk)
    throw EditRefused("ink is 0 (the game's own) to " + std::to_string(kMaxInk) + " rope nodes");
  Edit();
  Json& children = _now.level["children"];
  // The ink object isn't a piece, so adding or erasing it leaves piece numbers, and with them the
  // selection, intact. Returning right after erase() matters because the later indices have
  // shifted.
  for (size_t i = 0; i < children.size(); ++i)
    if (HasComponent(children[i], {"LevelInk"})) {
      if (nodes == 0) {
        children.erase(i);
        return;
      }
      for (Json& comp : children[i]["components"])
        if (comp.value("type", std::string()) == "LevelInk") comp["maxPointCount"] = nodes;
      return;
    }
  if (nodes > 0)
    children.push_back(
        {{"name", "Ink"}, {"components", Json::array({{{"type", "LevelInk"}, {"maxPointCount", nodes}}})}});
}

void LevelDocument::SetWorld(const std::string& world) {
  // The world is part of the State, so undoing this brings back the former name along with
  // everything else.
  Edit();
  _now.world = world;
}

// Returns false and leaves the version alone when there is nothing to undo. Otherwise the current
// state moves to the redo list, and the selection returns to what it was when the snapshot was
// taken.
bool LevelDocument::Undo() {
  if (_undo.empty()) return false;
  _redo.push_back(std::move(_now));
  _now = std::move(_undo.back());
  _undo.pop_back();
  _changed = true;
  ++_version;
  return true;
}

bool LevelDocument::Redo() {
  if (_redo.empty()) return false;
  // Pushed directly instead of through Edit(), which would clear the redo list and lose the steps
  // still to be redone.
  _undo.push_back(std::move(_now));
  _now = std::move(_redo.back());
  _redo.pop_back();
  _changed = true;
  ++_version;
  return true;
}

}  // namespace lasso
