// Keyboard keys the game reads. The phone's back button arrives as Escape, as it does on Android.
#pragma once

#include <cstddef>

namespace engine {

enum class Key : int {
  None = 0,
  Escape,  // also the device's back button
  Space,
  Return,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Control,  // either Ctrl key
  Delete,
  Minus,
  Equals,  // the key of '=' and '+'
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  // clang-format on
  Count
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

}  // namespace engine
