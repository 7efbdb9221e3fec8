/*
 * Turns the pointer, keys and buttons into edits of the LevelDocument held by the LevelEditor, and
 * redraws the editor's screen from that document. Update does nothing until Attach has set the
 * editor; after that it runs the pointer, the keys and Refresh in that order, so an edit shows in
 * the frame it was made. Button and key edits go through Try, which puts a refusal in the status
 * line, while Play, Save and New level only leave a request. A drag on a piece is bracketed by
 * BeginGesture and EndGesture. The level's pictures are rebuilt only when the document's version
 * or world differs from the one last drawn.
 */
#include "src/editor/EditorView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/core/LevelData.h"
#include "src/editor/LevelEditor.h"

namespace lasso {
namespace {

using Json = nlohmann::ordered_json;
using engine::Vec2;

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kHandleReach = 0.3f;  // world units round a handle that a press takes
constexpr Vec2 kTapPlace{0, 1};       // where a tap on a palette tile puts the piece
constexpr int kTimeStep = 1, kInkStep = 10;
constexpr int kDefaultInk = 300;  // rope nodes, the game scene's own (DragRope.maxPointCount)

// The level's pictures alone: its objects with what draws them and nothing that acts (no bodies,
// no rules, no tutorial), so the editor's screen stands still and needs none of the game's scene.
Json Pictures(const Json& o) {
  // Works down the tree: components are filtered at each level, ids are left out and other keys
  // are copied as they are. A child that acts is dropped whole, with its own children; that test
  // is not made on the object passed in.
  Json out = Json::object();
  for (auto& [key, v] : o.items()) {
    if (key == "components") {
      Json kept = Json::array();
      for (const Json& c : v)
        if (c.is_object() &&
            (c.value("type", "") == "ShapeRenderer" || c.value("type", "") == "SkeletonAnimation"))
          kept.push_back(c);
      out["components"] = kept;
    } else if (key == "children") {
      Json kids = Json::array();
      for (const Json& child : v) {
        bool acts = false;
        for (const Json& c : child.value("components", Json::array()))
          acts |= c.value("type", "") == "CheckToShowTutorial" || c.value("type", "") == "LevelInk";
        if (!acts) kids.push_back(Pictures(child));
      }
      out["children"] = kids;
    } else if (key != "id") {
      out[key] = v;
    }
  }
  return out;
}

engine::GameObject* Build(engine::World& world, const Json& object, engine::GameObject* parent) {
  // The editor keeps its levels as ordered_json, a different type from the plain json handed to
  // the template, so the object goes across as text.
  auto t =
      engine::Template::FromJson(nlohmann::json::parse(object.dump()), "the editor's level", &world.assets());
  return world.Instantiate(*t, parent);
}

// Outside a frame Destroy is at once, so the list is copied before it changes.
void ClearChildren(engine::World& world, engine::GameObject* holder) {
  std::vector<engine::GameObject*> children;
  for (auto& child : holder->children())
    if (!child->IsDestroying()) children.push_back(child.get());
  for (engine::GameObject* child : children) world.Destroy(child);
}

// 1.5, 0.25, -2: at most two decimals, no trailing zeros.
std::string Number(float v) {
  char buf[32];
  // Adding 0.0f turns a negative zero into a plain one: -0.001 rounds to -0, prints as 0.00 and
  // ends as 0.
  std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100 + 0.0f);
  // The two printed decimals make the stripping stop at the point: 10 goes from 10.00 to 10. and
  // then to 10, keeping its own zero.
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The index must be that of an existing piece; ShowLabels checks it before calling.
std::string Describe(const LevelDocument& doc, int i) {
  const Json& o = doc.PieceObject(i);
  const Vec2 p = doc.PiecePoint(i);
  // A scale is one number for both axes or a pair [x, y]; a piece without one counts as size 1.
  const Json scale = o.value("scale", Json(1));
  const std::string size = scale.is_number()
                               ? Number(scale.get<float>())
                               : Number(scale[0].get<float>()) + " x " + Number(scale[1].get<float>());
  return o.value("name", std::string("Piece")) + " at " + Number(p.x) + ", " + Number(p.y) + " · turned " +
         Number(o.value("rotation", 0.0f)) + "° · size " + size;
}

std::vector<Vec2> BoxLine(WorldBox b) {
  // Five points, the first repeated at the end, so that the line closes into a box.
  return {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}, b.min};
}

}  // namespace

// Runs again for a new document, a new screen or a level read again from disk. It forgets what was
// drawn, so the Refresh at its end draws everything anew. This is also the one place that draws
// the palette.
void EditorView::Attach(LevelEditor& editor) {
  _editor = &editor;
  _drawnVersion = -1;  // another document, or the same one on a new screen
  // An empty name is a real value, that of a level with no world, so the reset uses a text unlike
  // it; otherwise such a level's backdrop would not be shown afresh.
  _drawnWorld = "\x01";
  world().clock().timeScale = 0;  // the level stands still while it is edited
  if (anchor) _sceneAnchor = anchor->transform.position();
  DrawPalette();
  Refresh();
}

template <class F>
void EditorView::Try(F&& edit) {
  // Only EditRefused is caught; any other exception goes on to the caller. Refresh runs after a
  // refusal too, so its reason is on the screen at once.
  if (!_editor) return;
  try {
    edit(_editor->document());
  } catch (const EditRefused& e) {
    _editor->status = e.what();
  }
  Refresh();
}

void EditorView::Undo() {
  Try([&](LevelDocument& d) { _editor->status = d.Undo() ? "Undone" : "Nothing to undo"; });
}
void EditorView::Redo() {
  Try([&](LevelDocument& d) { _editor->status = d.Redo() ? "Done again" : "Nothing to redo"; });
}
void EditorView::Duplicate() {
  Try([](LevelDocument& d) { d.Duplicate(); });
}
void EditorView::Delete() {
  Try([](LevelDocument& d) { d.Delete(); });
}
void EditorView::TurnLeft() {
  Try([](LevelDocument& d) { d.Rotate(kTurnStep); });
}
void EditorView::TurnRight() {
  Try([](LevelDocument& d) { d.Rotate(-kTurnStep); });
}
void EditorView::Bigger() {
  Try([](LevelDocument& d) { d.Scale(kSizeStep); });
}
void EditorView::Smaller() {
  Try([](LevelDocument& d) { d.Scale(1 / kSizeStep); });
}
void EditorView::ToggleGrid() {
  Try([](LevelDocument& d) { d.snap = !d.snap; });
}
void EditorView::NextWorld() {
  Try([&](LevelDocument& d) {
    const auto& worlds = _editor->worlds();
    if (worlds.empty()) throw EditRefused("this catalogue has no worlds");
    auto it = std::find(worlds.begin(), worlds.end(), d.world());
    // Goes round the list: with worlds A, B and C, C is followed by A. A level whose world is
    // unset or not in the list starts at the first.
    d.SetWorld(it == worlds.end() || it + 1 == worlds.end() ? worlds.front() : *(it + 1));
  });
}
void EditorView::TimeDown() {
  Try([](LevelDocument& d) { d.SetTime(d.countTime() - kTimeStep); });
}
void EditorView::TimeUp() {
  Try([](LevelDocument& d) { d.SetTime(d.countTime() + kTimeStep); });
}
void EditorView::InkDown() {
  Try([](LevelDocument& d) {
    // Ink 0 means the level sets none and the label shows the default, so the steps count from
    // there: the first press gives 290 here, or 310 in InkUp.
    const int ink = d.ink() == 0 ? kDefaultInk : d.ink();
    // Stops at 10: one more step would reach 0, which reads as the default 300 and not as very
    // little ink.
    d.SetInk(std::max(kInkStep, ink - kInkStep));
  });
}
void EditorView::InkUp() {
  Try([](LevelDocument& d) {
    const int ink = d.ink() == 0 ? kDefaultInk : d.ink();
    d.SetInk(std::min(LevelDocument::kMaxInk, ink + kInkStep));
  });
}
void EditorView::Play() {
  if (_editor) _editor->Ask(LevelEditor::Request::Play);
}
void EditorView::Save() {
  if (_editor) _editor->Ask(LevelEditor::Request::Save);
}
void EditorView::NewLevel() {
  if (_editor) _editor->Ask(LevelEditor::Request::New);
}

Vec2 EditorView::PointerWorld() const {
  // The cast is needed because this method is const while the world is reached through the
  // non-const component; input is only read. Without a camera the pointer counts as being at the
  // origin.
  const auto& input = engine::InputSystem::Of(const_cast<EditorView*>(this)->world());
  return camera ? camera->ScreenToWorldPoint(input.mousePosition()) : Vec2{};
}

Vec2 EditorView::PaletteTileCentre(int tile) const {
  // Tiles fill rows from left to right and rows go downwards: with three columns, tile 5 sits two
  // cells right of the origin and one below it. The column count must not be 0, as it divides.
  return paletteOrigin + Vec2{static_cast<float>(tile % paletteColumns) * paletteCell.x,
                              -static_cast<float>(tile / paletteColumns) * paletteCell.y};
}

int EditorView::PaletteTileAt(Vec2 p) const {
  if (!_editor) return -1;
  const int count = static_cast<int>(_editor->pieces().kinds().size());
  for (int i = 0; i < count; ++i) {
    const Vec2 c = PaletteTileCentre(i);
    // Edges count as inside. A point in the gap between tiles belongs to none and gives -1.
    if (std::fabs(p.x - c.x) <= paletteTile.x / 2 && std::fabs(p.y - c.y) <= paletteTile.y / 2) return i;
  }
  return -1;
}

void EditorView::Update() {
  if (!_editor) return;
  HandlePointer();
  HandleKeys();
  Refresh();
}

void EditorView::HandlePointer() {
  auto& input = engine::InputSystem::Of(world());
  LevelDocument& doc = _editor->document();
  const Vec2 p = PointerWorld();
  // The order of the tests decides who gets a press: first the selected piece's handles, then the
  // palette, then the pieces. A handle lying over another piece can therefore still be grabbed.
  if (input.GetMouseButtonDown(0) && PointerFree(input)) {
    std::optional<int> sel = doc.selected();
    if (sel && *sel < doc.PieceCount()) {
      const WorldBox b = doc.PieceBox(*sel);
      const Vec2 centre = (b.min + b.max) * 0.5f;
      if (turnHandle && (turnHandle->transform.position() - p).Length() < kHandleReach) {
        _drag = Drag::Turn;
        _turnFrom = std::atan2(p.y - centre.y, p.x - centre.x) * kRadToDeg;
        doc.BeginGesture();
        return;
      }
      if (sizeHandle && (sizeHandle->transform.position() - p).Length() < kHandleReach) {
        _drag = Drag::Size;
        // The floor of 0.05 keeps the later division by this distance away from zero when the
        // press is at the piece's centre.
        _sizeFrom = std::max(0.05f, (p - centre).Length());
        doc.BeginGesture();
        return;
      }
    }
    _paletteTile = PaletteTileAt(p);
    if (_paletteTile >= 0) {
      // No gesture begins here: the document is not touched until the release, which places the
      // piece in one edit.
      _drag = Drag::Palette;
    } else if (LevelDocument::kScreen.Contains(p) && doc.SelectAt(p)) {
      _drag = Drag::Move;
      // Keeps the piece from jumping to the pointer: grabbed at x 2.1 with its point at 2, it is
      // asked to go to 3 when the pointer reaches 3.1.
      _grab = p - doc.PiecePoint(*doc.selected());
      doc.BeginGesture();
    }
  } else if (input.GetMouseButton(0) && _drag != Drag::None) {
    // A refused step does not end the drag; the next frame tries again from wherever the pointer
    // is then.
    try {
      if (_drag == Drag::Move) {
        const Vec2 to = p - _grab;
        if ((to - doc.PiecePoint(*doc.selected())).Length() > 0.001f) doc.Move(to);
      } else if (_drag == Drag::Turn || _drag == Drag::Size) {
        // Measured anew each frame, since turning or scaling changes the box and with it the
        // centre.
        const WorldBox b = doc.PieceBox(*doc.selected());
        const Vec2 centre = (b.min + b.max) * 0.5f;
        if (_drag == Drag::Turn) {
          const float now = std::atan2(p.y - centre.y, p.x - centre.x) * kRadToDeg;
          float step = now - _turnFrom;
          // With the grid on only whole turn steps are applied and the rest is carried over. If
          // the step were 15, a pointer 20 degrees on would turn the piece by 15, and the other 5
          // would count towards the next step.
          if (doc.snap) step = std::round(step / kTurnStep) * kTurnStep;
          // The starting angle moves on only after Rotate has returned, so a refused turn is still
          // owed in the next frame. Where the angle jumps from 179 to -179 the step is -358, which
          // points the same way as 2.
          if (step != 0) doc.Rotate(step), _turnFrom += step;
        } else {
          const float now = std::max(0.05f, (p - centre).Length());
          // Scale takes a factor on the present size, so the reference distance moves along: from
          // 1 to 1.5 scales by 1.5, then from 1.5 to 1.8 by 1.2, together 1.8. Changes of up to 2%
          // wait until they add up to more.
          if (std::fabs(now / _sizeFrom - 1) > 0.02f) doc.Scale(now / _sizeFrom), _sizeFrom = now;
        }
      }
    } catch (const EditRefused& e) {
      _editor->status = e.what();
    }
  }
  // Not an else of the tests above, so a press and release that arrive in the same frame still
  // make a full tap.
  if (input.GetMouseButtonUp(0) && _drag != Drag::None) {
    if (_drag == Drag::Palette) {
      const auto& kinds = _editor->pieces().kinds();
      const std::string& kind = kinds[static_cast<size_t>(_paletteTile)].kind;
      Try([&](LevelDocument& d) {
        // Released on the tile it came from, the press was a tap and the piece goes to the fixed
        // place; released over the level it lands under the pointer; anywhere else nothing is
        // placed.
        if (PaletteTileAt(p) == _paletteTile)
          d.Place(kind, kTapPlace);
        else if (LevelDocument::kScreen.Contains(p))
          d.Place(kind, p);
      });
    }
    doc.EndGesture();
    _drag = Drag::None;
    _paletteTile = -1;
  }
}

bool EditorView::PointerFree(const engine::InputSystem& input) {
  // A press on a button is the button's, not the level's.
  return engine::EventSystem::RaycastAll(world(), input.mousePosition()).empty();
}

// One command at most is taken per frame, with the Ctrl pairs tested first. The arrows are tested
// apart from that chain, so a nudge can join a command in the same frame.
void EditorView::HandleKeys() {
  auto& input = engine::InputSystem::Of(world());
  using engine::Key;
  const bool ctrl = input.GetKey(Key::Control);
  if (ctrl && input.GetKeyDown(Key::Z))
    Undo();
  else if (ctrl && input.GetKeyDown(Key::Y))
    Redo();
  else if (ctrl && input.GetKeyDown(Key::D))
    Duplicate();
  else if (ctrl && input.GetKeyDown(Key::S))
    Save();
  else if (input.GetKeyDown(Key::Delete) || input.GetKeyDown(Key::Backspace))
    Delete();
  else if (input.GetKeyDown(Key::Q))
    TurnLeft();
  else if (input.GetKeyDown(Key::E))
    TurnRight();
  else if (input.GetKeyDown(Key::Equals))
    Bigger();
  else if (input.GetKeyDown(Key::Minus))
    Smaller();
  else if (input.GetKeyDown(Key::G))
    ToggleGrid();
  else if (input.GetKeyDown(Key::P))
    Play();
  const float step = LevelDocument::kGrid;
  const Vec2 nudge = input.GetKeyDown(Key::LeftArrow)    ? Vec2{-step, 0}
                     : input.GetKeyDown(Key::RightArrow) ? Vec2{step, 0}
                     : input.GetKeyDown(Key::UpArrow)    ? Vec2{0, step}
                     : input.GetKeyDown(Key::DownArrow)  ? Vec2{0, -step}
                                                         : Vec2{};
  if (nudge.x != 0 || nudge.y != 0)
    Try([&](LevelDocument& d) {
      // Thrown to reach the catch in Try, which shows the text as the status; it also keeps the
      // next line from reading an empty selection.
      if (!d.selected()) throw EditRefused("nothing is selected");
      d.Move(d.PiecePoint(*d.selected()) + nudge);
    });
}

void EditorView::Refresh() {
  if (!_editor) return;
  LevelDocument& doc = _editor->document();
  // The selection and labels are brought up to date on each call, because the selected piece or
  // the status can change without a new version.
  if (doc.version() != _drawnVersion || _drawnWorld != doc.world()) DrawLevel();
  DrawSelection();
  ShowLabels();
}

void EditorView::DrawLevel() {
  LevelDocument& doc = _editor->document();
  _drawnVersion = doc.version();
  if (levelHolder) {
    ClearChildren(world(), levelHolder.get());
    Build(world(), Pictures(doc.level()), levelHolder.get());
  }
  // A level without an anchor of its own shows it at the position Attach recorded.
  if (anchor) anchor->transform.SetPosition(doc.anchor().value_or(_sceneAnchor));
  // Apart from the pictures, since most edits leave the world alone: the catalogue is asked for
  // only when the world's name has changed.
  if (_drawnWorld != doc.world() && backdrop) {
    _drawnWorld = doc.world();
    auto catalogue = world().assets().Load<LevelData>("levels/catalogue.json");
    // Stays null when the catalogue has no world of that name, and Show is then handed the null.
    // Otherwise it points into the catalogue, which has to be held until Show returns.
    const WorldInfo* look = nullptr;
    for (const WorldInfo& w : catalogue->worlds)
      if (w.name == doc.world()) look = &w;
    backdrop->Show(look);
  }
}

void EditorView::DrawPalette() {
  if (!paletteHolder) return;
  ClearChildren(world(), paletteHolder.get());
  const auto& kinds = _editor->pieces().kinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The piece as placed in an empty level, shrunk to its tile above the caption.
    LevelDocument sample(_editor->pieces(), LevelDocument::Blank("sample"), 10, "");
    // With snapping off the sample stays exactly where it is placed.
    sample.snap = false;
    sample.Place(kinds[i].kind, {0, 1});
    const WorldBox b = sample.PieceBox(0);
    const Vec2 size = b.max - b.min, centre = (b.min + b.max) * 0.5f;
    // Fits the piece into 80% of the tile's width and 55% of its height, and only ever shrinks it:
    // a piece 2 wide in a tile 1 wide gets 0.8 / 2 = 0.4 if its height allows. The 0.01 guards
    // against dividing by the size of a piece with no extent.
    const float fit = std::min({1.0f, paletteTile.x * 0.8f / std::max(size.x, 0.01f),
                                paletteTile.y * 0.55f / std::max(size.y, 0.01f)});
    // The picture is scaled about its own origin, so a piece centred at (0, 1) and shrunk to 0.4
    // would show 0.4 too high. Taking off the scaled centre puts it on the tile, and the 12% lifts
    // it clear of the caption.
    const Vec2 at = PaletteTileCentre(static_cast<int>(i)) + Vec2{0, paletteTile.y * 0.12f} - centre * fit;
    Json picture = Pictures(sample.level());
    picture["name"] = "Palette_" + kinds[i].kind;
    picture["position"] = {at.x, at.y};
    picture["scale"] = fit;
    const engine::ShapeRenderer* anchorLook =
        anchor ? anchor->GetComponent<engine::ShapeRenderer>() : nullptr;
    if (sample.anchor() && anchorLook) {
      // A bare marker: it shows as the anchor it moves.
      picture["children"].push_back(
          {{"name", "AnchorPicture"},
           {"position", {sample.anchor()->x, sample.anchor()->y}},
           {"components", Json::array({{{"type", "ShapeRenderer"}, {"sortingOrder", 6}}})}});
    }
    engine::GameObject* built = Build(world(), picture, paletteHolder.get());
    // The child was built with a renderer but no shapes, so they are copied from the scene's
    // anchor once the object exists. Other pieces have no such child and are passed over.
    if (engine::GameObject* drawn = built && anchorLook ? built->FindChild("AnchorPicture") : nullptr)
      drawn->GetComponent<engine::ShapeRenderer>()->shapes = anchorLook->shapes;
  }
}

void EditorView::DrawSelection() {
  LevelDocument& doc = _editor->document();
  const std::optional<int> sel = doc.selected();
  // The index is checked against the piece count before the document is asked for a box or path.
  const bool shown = sel && *sel >= 0 && *sel < doc.PieceCount();
  std::vector<Vec2> box, way;
  if (shown) {
    WorldBox b = doc.PieceBox(*sel);
    b.min = b.min - Vec2{0.08f, 0.08f}, b.max = b.max + Vec2{0.08f, 0.08f};
    box = BoxLine(b);
    way = doc.PiecePath(*sel);
    // These positions are also what HandlePointer measures the next press against, so moving a
    // handle here moves the spot that takes the press.
    if (turnHandle) turnHandle->transform.SetPosition({(b.min.x + b.max.x) / 2, b.max.y + 0.35f});
    if (sizeHandle) sizeHandle->transform.SetPosition(b.max);
  }
  if (selection) selection->positions = box;
  // A single point makes no line, so a piece without a real path clears the one drawn for the last
  // selection.
  if (path) path->positions = way.size() >= 2 ? way : std::vector<Vec2>{};
  if (ghost) {
    // The winning stroke as the game plays it: from the anchor, and closed back to it.
    std::vector<Vec2> loop;
    // The stroke was proved for one version only; once an edit gives the document another, the
    // loop stays empty and the ghost goes away.
    if (_editor->ghostVersion == doc.version() && !_editor->ghost.empty()) {
      const Vec2 start = doc.anchor().value_or(_sceneAnchor);
      loop.push_back(start);
      loop.insert(loop.end(), _editor->ghost.begin(), _editor->ghost.end());
      loop.push_back(start);
    }
    if (ghost->positions != loop) ghost->positions = loop;
  }
  if (turnHandle) turnHandle->SetActive(shown);
  if (sizeHandle) sizeHandle->SetActive(shown);
}

void EditorView::ShowLabels() {
  LevelDocument& doc = _editor->document();
  // A label the scene leaves out is passed over, and one whose text has not changed is not written
  // to, though this runs each frame.
  auto set = [](engine::Ref<engine::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
  };
  set(title,
      _editor->Title() + (doc.world().empty() ? "" : " · " + doc.world()) + (doc.changed() ? " *" : ""));
  set(status, _editor->status);
  set(proofText, _editor->proofText);
  set(timeText, std::to_string(doc.countTime()) + " s");
  set(inkText, doc.ink() == 0 ? "Ink " + std::to_string(kDefaultInk) : "Ink " + std::to_string(doc.ink()));
  set(gridText, doc.snap ? "Grid on" : "Grid off");
  set(worldText, doc.world().empty() ? "No world" : doc.world());
  const std::optional<int> sel = doc.selected();
  set(pieceText, sel && *sel >= 0 && *sel < doc.PieceCount() ? Describe(doc, *sel) : "");
}

void EditorView::Register(engine::ComponentRegistry& registry) {
  // The object fields may stay unset, as the code checks each before using it; the column count
  // has no such check. A new button method needs its Action here to be known to the registry by
  // name.
  registry.Add<EditorView>("EditorView")
      .Field("camera", &EditorView::camera)
      .Field("backdrop", &EditorView::backdrop)
      .Field("levelHolder", &EditorView::levelHolder)
      .Field("paletteHolder", &EditorView::paletteHolder)
      .Field("anchor", &EditorView::anchor)
      .Field("selection", &EditorView::selection)
      .Field("path", &EditorView::path)
      .Field("ghost", &EditorView::ghost)
      .Field("turnHandle", &EditorView::turnHandle)
      .Field("sizeHandle", &EditorView::sizeHandle)
      .Field("title", &EditorView::title)
      .Field("status", &EditorView::status)
      .Field("timeText", &EditorView::timeText)
      .Field("inkText", &EditorView::inkText)
      .Field("gridText", &EditorView::gridText)
      .Field("worldText", &EditorView::worldText)
      .Field("pieceText", &EditorView::pieceText)
      .Field("proofText", &EditorView::proofText)
      .Field("paletteColumns", &EditorView::paletteColumns)
      .Field("paletteOrigin", &EditorView::paletteOrigin)
      .Field("paletteCell", &EditorView::paletteCell)
      .Field("paletteTile", &EditorView::paletteTile)
      .Action("Undo", &EditorView::Undo)
      .Action("Redo", &EditorView::Redo)
      .Action("Duplicate", &EditorView::Duplicate)
      .Action("Delete", &EditorView::Delete)
      .Action("TurnLeft", &EditorView::TurnLeft)
      .Action("TurnRight", &EditorView::TurnRight)
      .Action("Bigger", &EditorView::Bigger)
      .Action("Smaller", &EditorView::Smaller)
      .Action("ToggleGrid", &EditorView::ToggleGrid)
      .Action("NextWorld", &EditorView::NextWorld)
      .Action("TimeDown", &EditorView::TimeDown)
      .Action("TimeUp", &EditorView::TimeUp)
      .Action("InkDown", &EditorView::InkDown)
      .Action("InkUp", &EditorView::InkUp)
      .Action("Play", &EditorView::Play)
      .Action("Save", &EditorView::Save)
      .Action("NewLevel", &EditorView::NewLevel);
}

}  // namespace lasso
