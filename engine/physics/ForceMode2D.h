// How Rigidbody2D::AddForce reads its vector: Force (newtons, acting over the next step) or
// Impulse (newton-seconds, changing the velocity at once by impulse / mass).
#pragma once

namespace engine {

enum class ForceMode2D { Force = 0, Impulse = 1 };

}  // namespace engine
