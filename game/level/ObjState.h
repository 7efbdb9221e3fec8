// What has happened to a target so far.
#pragma once

#include <cstdint>

enum class ObjState : int32_t {
  Init = 0,       // nothing relevant touched it yet
  Wrap = 1,       // it touched another object tagged "Obj"
  RopeTouch = 2,  // the rope touched it first
  TrashTouch = 3, // trash hit it
};
