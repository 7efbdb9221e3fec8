// The test program plays with the network up, as the tools do: on a machine without one, the
// connectivity gate of the game scene would otherwise stop game time in every scene test. Tests of
// the gate force their own answer (engine::ScopedReachability).
#include <gtest/gtest.h>

#include "platform/Reachability.h"

namespace {

class NetworkUp : public ::testing::Environment {
 public:
  void SetUp() override { engine::Reachability::Force(true); }
};

[[maybe_unused]] ::testing::Environment* const kNetworkUp = ::testing::AddGlobalTestEnvironment(new NetworkUp);

}  // namespace
