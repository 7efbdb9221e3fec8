// A developer tool for level thumbnails: three stacked pictures (an upper layer, a lower layer and
// a background) stepped through with the keyboard, each combination saved as a numbered picture.
// D and A step the upper/lower pair forward and back, R steps the background, Space saves the
// whole screen as "Thumb/N.png" (N = pair index + 1, so files follow the order of `up`).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace engine {
class World;
}

class CaptureLevelThumb : public engine::Component {
 public:
  std::vector<engine::SpriteRef> up;    // upper layers, one per level
  std::vector<engine::SpriteRef> down;  // lower layers, paired with `up` by index
  std::vector<engine::SpriteRef> bg;    // backgrounds
  int count = -1;                       // the pair shown
  int bgCount = -1;                     // the background shown
  engine::Ref<engine::UIImage> upImg;
  engine::Ref<engine::UIImage> downImg;
  engine::Ref<engine::UIImage> bgImg;

  void LoadNext();
  void LoadPrev();
  void LoadNextBg();
  void Capture();

  // Where thumbnail `number` (from 1) of a folder lies: "folder/N.png".
  static std::filesystem::path ThumbFile(const std::filesystem::path& folder, int number);
  // The whole screen of `world` saved as a PNG (at `size` pixels when given, drawn off-screen), its
  // folder made first. Throws std::runtime_error when nothing is drawn or the file cannot be written.
  static void SaveScreen(engine::World& world, const std::filesystem::path& file,
                         std::optional<engine::Vec2> size = std::nullopt);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowPair();
};
