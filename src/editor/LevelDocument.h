// The level being edited: its template as the JSON tree the level loader reads (so what is saved
// loads unchanged in the game and the validator), its time limit and world, the selected piece and
// the undo history. Every edit keeps each piece inside the visible world.
//
// A piece is one object among the level's children or in its trash container, with the waypoints
// it names (a walker's path), which move, go and are copied with it. The tutorial and the level's
// ink are not pieces.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "src/editor/PieceCatalogue.h"

namespace lasso {

// An edit that cannot be made (nothing selected, an unknown kind); the document is left as it was.
struct EditRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WorldBox {
  engine::Vec2 min, max;  // world units
  bool Contains(engine::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class LevelDocument {
 public:
  static constexpr float kGrid = 0.1f;  // world units between snapped positions
  static constexpr float kMinScale = 0.25f, kMaxScale = 4.0f;
  static constexpr int kMinTime = 3, kMaxTime = 600;  // seconds
  static constexpr int kMaxInk = 2000;                // rope nodes
  static const WorldBox kScreen;                      // the world the portrait camera shows

  LevelDocument(const PieceCatalogue& pieces, nlohmann::ordered_json level, int countTime, std::string world);
  // A level holding nothing yet but its object manager and trash container.
  static nlohmann::ordered_json Blank(const std::string& name);

  const nlohmann::ordered_json& level() const { return _now.level; }
  int countTime() const { return _now.countTime; }
  const std::string& world() const { return _now.world; }
  int ink() const;                             // the level's own ink in rope nodes; 0: the game's default
  std::optional<engine::Vec2> anchor() const;  // the level's own anchor; none: the scene's
  std::optional<int> selected() const { return _now.selected; }
  int PieceCount() const { return static_cast<int>(Pieces().size()); }
  // Where piece `i` is (the point `move` puts elsewhere) and the box round it, world units.
  engine::Vec2 PiecePoint(int i) const;
  WorldBox PieceBox(int i) const;                             // what it draws and what collides
  WorldBox SolidBox(int i) const { return BoxOf(i, false); }  // what collides: kept on screen
  const nlohmann::ordered_json& PieceObject(int i) const;
  std::vector<engine::Vec2> PiecePath(int i) const;  // its waypoints, world units; empty for most
  bool snap = true;                                  // positions land on the grid

  // Each edit below is one step of the history.
  void Place(const std::string& kind, engine::Vec2 at);
  // Selects the piece under `at` (the top one), or nothing; not an edit. False when there is none.
  bool SelectAt(engine::Vec2 at);
  void Select(std::optional<int> piece) { _now.selected = piece; }
  void Move(engine::Vec2 to);
  void Rotate(float degrees);
  void Scale(float factor);
  void Duplicate();
  void Delete();
  void SetTime(int seconds);
  void SetInk(int nodes);  // 0 takes the level's own ink away
  void SetWorld(const std::string& world);
  // The edits between these are one step of the history: a drag, however many frames it takes.
  void BeginGesture() { _gesture = true, _gestureStarted = false; }
  void EndGesture() { _gesture = false; }
  bool Undo();  // false when there is nothing to undo
  bool Redo();
  bool CanUndo() const { return !_undo.empty(); }
  bool CanRedo() const { return !_redo.empty(); }
  // Each edit since the last save (or load) counts; saving resets it.
  bool changed() const { return _changed; }
  void MarkSaved() { _changed = false; }

 private:
  struct PieceRef {
    bool trash;    // in the trash container
    size_t index;  // in its list
  };
  struct State {
    nlohmann::ordered_json level;
    int countTime = 10;
    std::string world;
    std::optional<int> selected;
  };
  std::vector<PieceRef> Pieces() const;
  static nlohmann::ordered_json& Object(State& s, PieceRef r);
  static const nlohmann::ordered_json& Object(const State& s, PieceRef r);
  static nlohmann::ordered_json& TrashList(State& s);  // made when the level has none
  static const nlohmann::ordered_json& TrashList(const State& s);
  int RequireSelection() const;
  void Edit();  // before a change: the state goes on the undo list
  // The ids of the level's objects that the piece's fields name ("#walker0-a"), in the level's list.
  std::vector<size_t> Companions(const State& s, PieceRef r) const;
  void Shift(State& s, PieceRef r, engine::Vec2 delta);
  void KeepOnScreen(PieceRef r);  // of the state now
  WorldBox BoxOf(int i, bool pictures) const;
  std::string FreshId(const State& s) const;
  engine::Vec2 Snapped(engine::Vec2 p) const;

  const PieceCatalogue& _pieces;
  State _now;
  std::vector<State> _undo, _redo;
  bool _changed = false;
  bool _gesture = false, _gestureStarted = false;
  int _version = 0;  // counts every change, so a view knows when to draw the level again

 public:
  int version() const { return _version; }
};

}  // namespace lasso
