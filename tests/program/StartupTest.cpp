// Starting the game scene as the program does: a component that cannot set itself up (the store
// refusing writes, as on a full disk) stops the start with one clear reason instead of a game
// running half made.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "game/GameComponents.h"
#include "src/GameSession.h"

namespace {

// Reads like a store, refuses every write as SQLite does when the disk is full.
class FullDiskStore : public engine::MemoryStore {
 public:
  void SetInt(std::string_view, int) override { Fail(); }
  void SetFloat(std::string_view, float) override { Fail(); }
  void SetString(std::string_view, std::string_view) override { Fail(); }

 private:
  static void Fail() { throw std::runtime_error("progress.db: database or disk is full"); }
};

lasso::SessionOptions Headless() {
  RegisterGameComponents();
  return {LASSO_TEST_DATA, 0, lasso::Display::None, 540, 960, false};
}

TEST(Startup, AStoreThatRefusesWritesStopsTheStartWithTheFirstFailure) {
  FullDiskStore store;
  engine::ScopedPrefs prefs(store);
  engine::LogCapture log;
  try {
    lasso::GameSession session(Headless());
    FAIL() << "the game started on a store it cannot write";
  } catch (const lasso::StartupError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("the game could not start"), std::string::npos) << what;
    EXPECT_NE(what.find("disk is full"), std::string::npos) << what;
  }
}

TEST(Startup, AWritableStoreStartsCleanly) {
  engine::MemoryStore store;
  engine::ScopedPrefs prefs(store);
  lasso::GameSession session(Headless());
  EXPECT_EQ(session.world().hookFailures(), 0) << session.world().firstHookFailure();
}

}  // namespace
