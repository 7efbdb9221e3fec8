// Places the level for the stored counter "Level" under its own scene object whenever an attempt
// starts or is replayed, and advances the counter. Past the last authored level it cycles through
// the catalogue without the first three (the teaching levels).
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/LevelData.h"
#include "game/core/LoseReason.h"

class ObjManager;
class WorldBackdrop;

class LevelLoader : public engine::Component {
 public:
  static engine::Ref<LevelLoader> _;

  engine::Asset<LevelData> data;             // the catalogue
  engine::Ref<engine::Text> levelLabel;      // optional: shows "Level N", after the world's name
  engine::Ref<WorldBackdrop> worldBackdrop;  // optional: shows the look of the level's world
  // Optional: the rope's anchor. A level with a child named "Anchor" (a bare marker) has it there;
  // any other level where the scene put it.
  engine::Ref<engine::GameObject> anchor;
  int CoutdownTime = 59;                     // time limit of the level set up last, seconds
  engine::Ref<engine::GameObject> levelObj;  // the level placed by the last setup
  int placedLevel = 0;                       // the stored counter that setup placed

  // Catalogue index for a counter value and a catalogue size (count ≥ 1).
  static int LevelIndex(int level, int count);

  void SetupLevel();
  // The final win test of the level placed last; false when it has no object manager.
  bool GetFinalWinState();
  // Why that test failed (None when it passed, or when there is no object manager to ask).
  LoseReason GetFinalLoseReason() const;
  void SetNextLevel();
  void CleanLevelLoader();
  void DeletePref();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The level's title ("Sunset · Level 17") and its world's look; `level` is the stored counter.
  void ShowLevel(int level, int id);
  // A replay, next level or skip: the level set up, and its start reported once. (Those paths may
  // set the level up twice in a frame; the start from home is reported by the game controller.)
  void OnGameReplay();

  void PlaceAnchor(engine::GameObject& level);

  engine::Ref<ObjManager> _objManager;  // the object manager of levelObj
  engine::Vec2 _sceneAnchor;            // where the scene put the anchor, world units
};
