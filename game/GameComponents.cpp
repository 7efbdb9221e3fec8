/*
 * Makes the engine's and the game's component types known to the one global registry, after naming
 * the game's physics layers. RegisterGameComponents() is the single entry point and calls
 * RegisterGameLayers() itself; the fuzz targets run it once, through a static, before they load
 * any template.
 */
#include "game/GameComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/app/AppComponents.h"
#include "game/characters/CharacterComponents.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/level/Hammer.h"
#include "game/level/LevelInk.h"
#include "game/level/MovingObject.h"
#include "game/level/ObjManager.h"
#include "game/level/VungBun.h"
#include "game/level/WorldBackdrop.h"
#include "game/level/testObj.h"
#include "game/rope/DragRope.h"
#include "game/rope/GraphicRaycastCustom.h"
#include "game/shop/ShopComponents.h"
#include "game/ui/GameUIComponents.h"

// Ties layer numbers 8 to 12 to the names the game uses. It can be called alone when only the
// names are needed, since it touches no component registry.
void RegisterGameLayers() {
  engine::Layers::SetName(8, "Rope");     // rope nodes and outline
  engine::Layers::SetName(9, "Obj");      // level objects a stroke may not cross
  engine::Layers::SetName(10, "Target");  // gems the loop must gather
  engine::Layers::SetName(11, "Trash");   // what must stay outside
  engine::Layers::SetName(12, "RopeOutline");  // the live rope's outline: it follows the nodes, never pushes them
}

void RegisterGameComponents() {
  RegisterGameLayers();
  // Held by reference, so each call below adds to the same shared registry and not to a copy.
  auto& registry = engine::ComponentRegistry::Global();
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterAnimComponents(registry);
  engine::RegisterRenderComponents(registry);
  engine::RegisterUIComponents(registry);
  engine::RegisterAudioComponents(registry);
  // The game's own types follow the engine's. Some come in groups through one function per folder,
  // the rest through the class's static Register. A new component needs a call here or inside one
  // of those group functions, as nothing in this function discovers types by itself.
  RegisterAppComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterGameUIComponents(registry);
  RegisterShopComponents(registry);
  MsgBus::Register(registry);
  LevelLoader::Register(registry);
  GameController::Register(registry);
  DragRope::Register(registry);
  ObjManager::Register(registry);
  testObj::Register(registry);
  MovingObject::Register(registry);
  Hammer::Register(registry);
  VungBun::Register(registry);
  LevelInk::Register(registry);
  WorldBackdrop::Register(registry);
  GraphicRaycastCustom::Register(registry);
}
