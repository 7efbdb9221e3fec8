// The single instance of a plain type, made with its default constructor the first time it is
// asked for and never replaced.
#pragma once

template <class T>
class SingletonClass {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  SingletonClass() = default;
};
