// One joint of the rope and the body it moves: what the tightening tick works on.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

struct RopePoint {
  RopePoint(engine::HingeJoint2D* joint_, engine::Rigidbody2D* body_) : joint(joint_), body(body_) {}
  engine::Ref<engine::HingeJoint2D> joint;
  engine::Ref<engine::Rigidbody2D> body;
};
