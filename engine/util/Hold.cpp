/*
 * A Hold is an id plus a weak reference to the reasons map its HoldSet owns. Take() adds an entry,
 * Release() erases it, and the other queries look in that map, so there is no separate count to
 * keep in step.
 */
#include "engine/util/Hold.h"

#include <utility>

namespace engine {

// Ids start at 1, so the 0 left behind matches no entry.
Hold::Hold(Hold&& other) noexcept : _set(std::move(other._set)), _id(std::exchange(other._id, 0)) {}

Hold& Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    Release();
    _set = std::move(other._set);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void Hold::Release() {
  if (auto set = _set.lock()) set->reasons.erase(_id);
  _set.reset();
  _id = 0;
}

bool Hold::held() const {
  auto set = _set.lock();
  return set && set->reasons.count(_id) > 0;
}

Hold HoldSet::Take(std::string reason) {
  const uint64_t id = _holders->next++;
  _holders->reasons.emplace(id, std::move(reason));
  return Hold(_holders, id);
}

std::vector<std::string> HoldSet::reasons() const {
  std::vector<std::string> out;
  for (const auto& [id, reason] : _holders->reasons) out.push_back(reason);
  return out;
}

// Ids only grow, so the map's last key is the latest hold still on: with 1, 2 and 3 taken and 3
// released, 2 is newest. Comparing the pointers rejects a Hold from another set that has the same
// id.
bool HoldSet::IsNewest(const Hold& hold) const {
  return hold._set.lock() == _holders && !_holders->reasons.empty() &&
         _holders->reasons.rbegin()->first == hold._id;
}

}  // namespace engine
