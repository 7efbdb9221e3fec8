// Base of everything a scene owns (game objects and components), and Ref<T>, the weak handle
// that the rest of the program holds. A Ref reads as empty once its object has been deleted;
// IsDestroying() tells an object whose Destroy is pending until the end of the frame.
#pragma once

#include <memory>

namespace engine {

struct LifeToken {
  bool destroying = false;  // Destroy was requested; deletion happens at the end of the frame
};

class Object {
 public:
  Object() : _life(std::make_shared<LifeToken>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsDestroying() const { return _life->destroying; }
  std::weak_ptr<const LifeToken> Life() const { return _life; }

 protected:
  friend class World;
  std::shared_ptr<LifeToken> _life;
};

// A weak handle to a scene object or component. Never owns; never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : _ptr(object), _life(object ? object->Life() : std::weak_ptr<const LifeToken>()) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // The object, or nullptr once it has been deleted (or was never set).
  T* get() const { return _ptr && !_life.expired() ? _ptr : nullptr; }
  // Set and not yet destroyed (nor being destroyed).
  bool alive() const {
    auto life = _life.lock();
    return _ptr && life && !life->destroying;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<const LifeToken> _life;
};

}  // namespace engine
