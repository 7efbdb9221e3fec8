// Skeleton posing: setup pose with the current skin, and parent-first world transforms.
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace engine {

// The direction of the x axis's image (a, c), in -180 to 180: a = 0, c = 1 gives 90. Scaling by
// positive factors along that axis leaves it unchanged.
float Bone::worldRotation() const { return std::atan2(world.c, world.a) * 180.0f / 3.14159265358979f; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
  if (!_data) throw std::invalid_argument("a skeleton needs its data");
  _bones.resize(_data->bones.size());
  // Bones and slots point into the shared data instead of copying it; holding _data keeps these
  // pointers valid.
  for (size_t i = 0; i < _bones.size(); ++i) _bones[i].data = &_data->bones[i];
  _slots.resize(_data->slots.size());
  for (size_t i = 0; i < _slots.size(); ++i) _slots[i].data = &_data->slots[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
  int i = _data->FindBone(name);
  return i < 0 ? nullptr : &_bones[i];
}

Slot* Skeleton::FindSlot(const std::string& name) {
  int i = _data->FindSlot(name);
  return i < 0 ? nullptr : &_slots[i];
}

void Skeleton::SetSkin(const std::string& name) {
  const SkinData* skin = _data->FindSkin(name);
  if (!skin) throw std::invalid_argument("the skeleton has no skin '" + name + "'");
  _skin = skin;
  SetSlotsToSetupPose();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : _bones) {
    b.position = b.data->position;
    b.rotation = b.data->rotation;
    b.scale = b.data->scale;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    // The slot's own look is set first, then overridden. A skin that omits the slot, or gives it
    // no attachment name or no colour, leaves that part as the slot has it.
    s.attachment = s.data->attachment;
    s.color = s.data->color;
    if (!_skin) continue;
    auto found = _skin->slots.find(static_cast<int>(i));
    if (found == _skin->slots.end()) continue;
    if (found->second.attachment) s.attachment = found->second.attachment;
    if (found->second.color) s.color = *found->second.color;
  }
}

void Skeleton::UpdateWorldTransform() {
  for (Bone& b : _bones) {
    float r = b.rotation * 3.14159265358979f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    // Local matrix: rotate then scale each axis (x axis along the bone).
    BoneMatrix local{cs * b.scale.x, -sn * b.scale.y, sn * b.scale.x, cs * b.scale.y, b.position};
    if (b.data->parent < 0) {
      b.world = local;
      continue;
    }
    // The parent sits earlier in the list (ParseBone insists on it), so its matrix is already this
    // pass's. The child's position is turned and scaled by the parent as well.
    b.world = _bones[b.data->parent].world * local;
  }
}

const std::vector<Shape>* Skeleton::Attachment(int slot) const {
  const Slot& s = _slots.at(slot);
  if (!s.attachment) return nullptr;
  // A name the slot has no shapes for counts as showing nothing. The returned pointer is into the
  // shared data.
  auto found = s.data->attachments.find(*s.attachment);
  return found == s.data->attachments.end() ? nullptr : &found->second;
}

std::vector<int> Skeleton::DrawOrder() const {
  std::vector<int> order(_slots.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal orders keep list order: orders 2, 0, 0 give indices 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return _slots[x].data->order < _slots[y].data->order; });
  return order;
}

}  // namespace engine
