// Brings the analytics platform up once per run: waits for a network, lets the analytics service
// check what it depends on (off the frame loop, polled each frame; a failed check is asked again
// later), tells the shared log server whether events may now be sent, and once they may, forwards
// the messaging token to the attribution service and starts the remote-configuration fetch. Lives
// on a persistent object.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class World;
}

class FirebaseService : public engine::Component {
 public:
  // Where the start-up routine is: its first second, 1 s steps without a network, the dependency
  // check under way, reported (ready or not) and ended.
  enum class Phase { Waiting, WaitingForNetwork, CheckingDependencies, Ended };

  // The device reports a network (or the forced answer says so).
  bool InternetAvailable() const;
  // The messaging token, handed to the attribution service as its uninstall-tracking token.
  void OnTokenReceived(const void* sender, const std::string& token);
  // The analytics service reported what it depends on as available (false until it has).
  bool fixResult() const { return _fixResult; }
  // Dependency checks asked for so far: a failed one is asked again later.
  int checks() const { return _checks; }
  static constexpr double kFirstRetrySeconds = 30, kLongestRetrySeconds = 600;
  Phase phase() const { return _phase; }

  // A new object "FirebaseService", kept across scene loads, holding one; its start-up begins at once.
  static FirebaseService* CreatePersistent(engine::World& world);

 protected:
  void Awake() override;

 private:
  engine::Routine StartUp();

  bool _fixResult = false;  // the dependency check completed and said available
  int _checks = 0;
  Phase _phase = Phase::Waiting;
};
