// The level editor's document: pieces placed from the generator's own templates, moved, turned,
// sized, copied and removed with their waypoints, always kept on the visible screen, with an undo
// history; and what it saves reads back as the game's loader reads a level.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"
#include "src/editor/LevelDocument.h"
#include "src/editor/PieceCatalogue.h"

namespace {

using engine::Vec2;
using lasso::EditRefused;
using lasso::LevelDocument;
using lasso::PieceCatalogue;
using Json = nlohmann::ordered_json;

// Each test edits fresh documents built over one shared piece catalogue, then reads the result
// back as points, boxes, paths or the level's JSON. Move, Scale, Rotate, Duplicate and Delete take
// no index: they act on the selected piece, and placing a piece selects it, so the order of calls
// decides what is edited. The catalogue is a function static, loaded on first use, and the
// reference stays valid for the whole run.
const PieceCatalogue& Pieces() {
  static const PieceCatalogue pieces = PieceCatalogue::Load(LASSO_TEST_DATA);
  return pieces;
}

// The 20 is the count time that the undo test expects back once SetTime(33) is undone.
LevelDocument Blank() { return LevelDocument(Pieces(), LevelDocument::Blank("Test"), 20, "Night"); }

// Walks the tree depth first. A multiset keeps repeated ids, so a count above one reveals a clash
// that a plain set would hide. It only adds, so callers clear `ids` before collecting again.
void CollectIds(const Json& o, std::multiset<std::string>& ids) {
  if (o.contains("id")) ids.insert(o["id"].get<std::string>());
  for (const Json& c : o.value("children", Json::array())) CollectIds(c, ids);
}

TEST(LevelDocumentTest, EveryKindIsPlacedWhereAskedAndLoadsAsTheGameLoadsALevel) {
  // The component types are registered before FromJson reads templates that name them.
  RegisterGameComponents();
  engine::Assets assets(LASSO_TEST_DATA);
  for (const lasso::PieceKind& kind : Pieces().kinds()) {
    SCOPED_TRACE(kind.kind);
    LevelDocument doc = Blank();
    // A fatal failure here ends the whole test, remaining kinds included, because the lines below
    // read piece 0.
    ASSERT_NO_THROW(doc.Place(kind.kind, {0.5f, 1.0f}));
    ASSERT_EQ(doc.PieceCount(), 1);
    ASSERT_TRUE(doc.selected().has_value());
    EXPECT_NEAR(doc.PiecePoint(0).x, 0.5f, 1e-4f);
    EXPECT_NEAR(doc.PiecePoint(0).y, 1.0f, 1e-4f);
    // What is saved is a template the loader accepts, references and all.
    EXPECT_NO_THROW(engine::Template::FromJson(nlohmann::json(doc.level()), "edited.json", &assets));
  }
}

TEST(LevelDocumentTest, TwoWalkersHaveTheirOwnWaypointsAndMoveWithThem) {
  LevelDocument doc = Blank();
  doc.Place("walker", {1, 0});
  // The second walker is now selected and has index 1, so the Move below must leave the first one
  // alone.
  doc.Place("walker", {-1, 2});
  std::multiset<std::string> ids;
  CollectIds(doc.level(), ids);
  // Both walkers come from one template, so ids copied unchanged would appear twice here.
  for (const std::string& id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
  const auto before = doc.PiecePath(1);
  ASSERT_EQ(before.size(), 2u);
  // From (-1, 2) to (-0.5, 2.5) is a shift of 0.5 on both axes, and both waypoints must shift by
  // the same amount.
  doc.Move({-0.5f, 2.5f});
  const auto after = doc.PiecePath(1);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(after[i].x - before[i].x, 0.5f, 1e-4f);
    EXPECT_NEAR(after[i].y - before[i].y, 0.5f, 1e-4f);
  }
  doc.Duplicate();
  ids.clear();
  CollectIds(doc.level(), ids);
  for (const std::string& id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_EQ(doc.PieceCount(), 3);
  EXPECT_EQ(doc.PiecePath(2).size(), 2u);
  // Delete must take the walker's waypoints too: any left behind would push the id count below
  // above seven.
  doc.Delete();
  EXPECT_EQ(doc.PieceCount(), 2);
  ids.clear();
  CollectIds(doc.level(), ids);
  EXPECT_EQ(ids.size(), 2u * 3 + 1);  // two walkers' waypoints and crabs, and the trash container
}

TEST(LevelDocumentTest, PiecesStayOnTheVisibleScreen) {
  struct Case {
    const char* kind;
    Vec2 to;
  } cases[] = {{"gem", {9, 9}},
               {"shelf", {-2.8f, 0}},
               {"wall", {0, -3.9f}},
               {"mud", {2.7f, 5.9f}},
               {"walker", {-2.7f, 1}}};
  // Scaling and turning come after the move because they can push a piece out again: a unit square
  // turned by 45 degrees is about 1.41 wide. The limits therefore have to hold after every kind of
  // edit, not just after Move.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LevelDocument doc = Blank();
    doc.Place(c.kind, {0, 1});
    doc.Move(c.to);
    doc.Scale(2);
    doc.Rotate(45);
    const lasso::WorldBox b = doc.SolidBox(0);
    EXPECT_GE(b.min.x, LevelDocument::kScreen.min.x - 1e-3f);
    EXPECT_LE(b.max.x, LevelDocument::kScreen.max.x + 1e-3f);
    EXPECT_GE(b.min.y, LevelDocument::kScreen.min.y - 1e-3f);
    EXPECT_LE(b.max.y, LevelDocument::kScreen.max.y + 1e-3f);
  }
}

TEST(LevelDocumentTest, SnapsToTheGridUnlessItIsOff) {
  LevelDocument doc = Blank();
  // With snapping on, a point goes to the nearest tenth: 0.234 becomes 0.2 and 1.071 becomes 1.1.
  doc.Place("gem", {0.234f, 1.071f});
  EXPECT_NEAR(doc.PiecePoint(0).x, 0.2f, 1e-4f);
  EXPECT_NEAR(doc.PiecePoint(0).y, 1.1f, 1e-4f);
  // Without the grid, points are still rounded to hundredths: 0.234 becomes 0.23, and the 1e-4
  // tolerance would reject 0.234 itself.
  doc.snap = false;
  doc.Move({0.234f, 1.071f});
  EXPECT_NEAR(doc.PiecePoint(0).x, 0.23f, 1e-4f);
  EXPECT_NEAR(doc.PiecePoint(0).y, 1.07f, 1e-4f);
}

TEST(LevelDocumentTest, UndoAndRedoWalkTheHistoryAndADragIsOneStep) {
  LevelDocument doc = Blank();
  doc.Place("gem", {0, 0});
  doc.Place("bin", {1, 1});
  // Everything between BeginGesture and EndGesture counts as one undo step, so the ten moves from
  // x = 1.1 to 2.0 are undone together.
  doc.BeginGesture();
  for (int i = 1; i <= 10; ++i) doc.Move({1 + 0.1f * i, 1});
  doc.EndGesture();
  EXPECT_NEAR(doc.PiecePoint(1).x, 2.0f, 1e-4f);
  ASSERT_TRUE(doc.Undo());  // the whole drag
  EXPECT_NEAR(doc.PiecePoint(1).x, 1.0f, 1e-4f);
  // This takes back the placing of the bin. The two redos below then restore the bin and the whole
  // drag.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.PieceCount(), 1);
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Redo());
  EXPECT_NEAR(doc.PiecePoint(1).x, 2.0f, 1e-4f);
  EXPECT_FALSE(doc.Redo());
  doc.SetTime(33);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.countTime(), 20);
  doc.SetInk(80);  // a new edit ends the redo list
  EXPECT_FALSE(doc.Redo());
  EXPECT_EQ(doc.ink(), 80);
  // Zero ink is a valid setting, unlike a zero time, which SetTime refuses.
  doc.SetInk(0);
  EXPECT_EQ(doc.ink(), 0);
}

TEST(LevelDocumentTest, RefusedEditsLeaveTheDocumentAsItWas) {
  LevelDocument doc = Blank();
  EXPECT_THROW(doc.Place("dragon", {0, 0}), EditRefused);
  EXPECT_THROW(doc.Move({0, 0}), EditRefused);  // nothing is selected
  EXPECT_THROW(doc.SetTime(0), EditRefused);
  EXPECT_THROW(doc.SetInk(-1), EditRefused);
  doc.Place("gem", {0, 0});
  EXPECT_THROW(doc.Scale(0), EditRefused);
  // NaN compares false with every number, so a check for `factor <= 0` alone would let it through.
  EXPECT_THROW(doc.Scale(std::nanf("")), EditRefused);
  EXPECT_EQ(doc.PieceCount(), 1);
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.Undo());  // the refusals were no steps
}

TEST(LevelDocumentTest, SelectingPicksTheSmallestPieceUnderThePoint) {
  LevelDocument doc = Blank();
  doc.Place("mud", {0, 1});
  doc.Place("gem", {0.3f, 1.2f});
  // Clears the selection left by Place, so that what is selected next can only come from SelectAt.
  doc.Select(std::nullopt);
  ASSERT_TRUE(doc.SelectAt({0.3f, 1.2f}));
  EXPECT_EQ(doc.PieceObject(*doc.selected()).value("name", ""), "Gem");
  // This point is off the gem but still on the mud. The later miss must also drop the selection,
  // not just return false.
  ASSERT_TRUE(doc.SelectAt({-0.6f, 0.6f}));
  EXPECT_EQ(doc.PieceObject(*doc.selected()).value("name", ""), "Mud");
  EXPECT_FALSE(doc.SelectAt({2.5f, -3.5f}));
  EXPECT_FALSE(doc.selected().has_value());
}

TEST(LevelDocumentTest, ACatalogueLevelOpensWithItsPiecesAndKeepsItsTreeAsItWas) {
  std::ifstream in(std::filesystem::path(LASSO_TEST_DATA) / "levels" / "level38.json");
  // An ordered_json keeps keys in file order. The plain json type sorts them, which would hide a
  // reordering from the dump comparison below.
  const Json level = Json::parse(in);
  LevelDocument doc(Pieces(), level, 20, "Night");
  EXPECT_GT(doc.PieceCount(), 0);
  EXPECT_EQ(doc.level(), level);
  EXPECT_EQ(doc.level().dump(), level.dump()) << "and its keys in their order";
}

}  // namespace
