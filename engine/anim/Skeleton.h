// A posed instance of SkeletonData: each bone's local pose and world transform (in the skeleton's
// own space), each slot's shown attachment and colour, and the current skin.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

// A 2D affine transform: world = [a b; c d] * local + t.
struct BoneMatrix {
  float a = 1, b = 0, c = 0, d = 1;
  Vec2 t;
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
  // This after `inner`: (this * inner).Apply(p) == Apply(inner.Apply(p)).
  BoneMatrix operator*(const BoneMatrix& inner) const {
    return {a * inner.a + b * inner.c, a * inner.b + b * inner.d, c * inner.a + d * inner.c,
            c * inner.b + d * inner.d, Apply(inner.t)};
  }
  float Determinant() const { return a * d - b * c; }  // area factor; negative when mirrored
};

struct Bone {
  const BoneData* data = nullptr;
  Vec2 position;  // local pose, set by animations
  float rotation = 0;
  Vec2 scale{1, 1};
  BoneMatrix world;  // valid after Skeleton::UpdateWorldTransform

  Vec2 worldPosition() const { return world.t; }
  float worldRotation() const;  // degrees, direction of the bone's local x axis
};

struct Slot {
  const SlotData* data = nullptr;
  std::optional<std::string> attachment;  // nothing: hidden
  Color color = Color::White();
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *_data; }
  std::vector<Bone>& bones() { return _bones; }
  const std::vector<Bone>& bones() const { return _bones; }
  std::vector<Slot>& slots() { return _slots; }
  const std::vector<Slot>& slots() const { return _slots; }
  Bone* FindBone(const std::string& name);
  Slot* FindSlot(const std::string& name);

  // Nothing before any SetSkin: slots use their own setup attachments and colours.
  const SkinData* skin() const { return _skin; }
  // Changes the skin, then resets every slot to the setup pose of that skin. An unknown name throws
  // std::invalid_argument and changes nothing.
  void SetSkin(const std::string& name);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();  // with the current skin's attachments and colours
  // World transforms from the local poses, parents first.
  void UpdateWorldTransform();

  // The shapes the slot shows now; null when it shows nothing.
  const std::vector<Shape>* Attachment(int slot) const;
  // Slot indices from back to front (by `order`, then by list order).
  std::vector<int> DrawOrder() const;

 private:
  std::shared_ptr<const SkeletonData> _data;
  std::vector<Bone> _bones;
  std::vector<Slot> _slots;
  const SkinData* _skin = nullptr;
};

}  // namespace engine
