// What Prefs adds over the store it reaches: batches that nest into one commit and keep nothing of a
// group that fails, and a store's first refusal kept, refusing every later write.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"

namespace engine {
namespace {

// A memory store that notes its batch calls and refuses writes to keys starting with "refuse".
class JournalStore : public MemoryStore {
 public:
  // One log in call order, holding both batch markers and the keys of accepted int writes; the
  // tests compare it to see what reached the store and when.
  std::vector<std::string> calls;

  void SetInt(std::string_view key, int value) override {
    // Throws before logging or storing, so a refused key leaves no trace in calls or in the data.
    if (key.starts_with("refuse")) throw std::runtime_error("progress.db: database or disk is full");
    calls.push_back(std::string(key));
    MemoryStore::SetInt(key, value);
  }
  void BeginBatch() override {
    calls.push_back("begin");
    MemoryStore::BeginBatch();
  }
  void CommitBatch() override {
    calls.push_back("commit");
    MemoryStore::CommitBatch();
  }
  void RollbackBatch() override {
    calls.push_back("rollback");
    MemoryStore::RollbackBatch();
  }
  // Only logged, as the tests care about when a save arrives, not what it does.
  void Save() override { calls.push_back("save"); }
};

TEST(Prefs, ABatchInsideAnotherJoinsItAndTheOutermostCommitsOnce) {
  JournalStore store;
  ScopedPrefs prefs(store);
  Prefs::Batch([] {
    Prefs::SetInt("Level", 5);
    // The inner batch adds no begin or commit of its own: the log shows "coin" between the outer
    // batch's writes.
    Prefs::Batch([] { Prefs::SetInt("coin", 100); });  // a reward's coins inside the win
    // Asked for before the last write, yet logged after "commit".
    Prefs::Save();
    Prefs::SetInt("unlocked-50", 1);
  });
  EXPECT_EQ(store.calls, (std::vector<std::string>{"begin", "Level", "coin", "unlocked-50", "commit", "save"}))
      << "a save inside a batch waits for its commit";
  EXPECT_EQ(store.GetInt("coin"), 100);
}

TEST(Prefs, ABatchThatThrowsKeepsNoneOfItsWritesAndPassesTheErrorOn) {
  JournalStore store;
  ScopedPrefs prefs(store);
  Prefs::SetInt("coin", 9000);
  EXPECT_THROW(Prefs::Batch([] {
                 // This write is accepted, so getting 9000 back afterwards proves a rollback, not
                 // a refusal.
                 Prefs::SetInt("coin", 950);
                 throw std::logic_error("a purchase that went wrong half way");
               }),
               std::logic_error);
  EXPECT_EQ(store.GetInt("coin"), 9000);
  EXPECT_EQ(store.calls.back(), "rollback");
  // An error thrown by the batch's own code is not a store failure, so later writes stay allowed.
  EXPECT_EQ(Prefs::Failure(), "") << "the store refused nothing";
  Prefs::Batch([] { Prefs::SetInt("coin", 1); });
  EXPECT_EQ(store.GetInt("coin"), 1) << "the next batch starts afresh";
}

TEST(Prefs, TheFirstRefusedWriteIsKeptAndEveryLaterWriteIsRefusedWithIt) {
  JournalStore store;
  ScopedPrefs prefs(store);
  Prefs::SetInt("coin", 9000);
  // A try block instead of EXPECT_THROW, so that the message can be checked too: the store's
  // runtime_error must arrive as a StoreFailure with the same text.
  try {
    Prefs::Batch([] {
      Prefs::SetInt("coin", 950);
      // The refusal comes second on purpose, so there is already an accepted write to roll back.
      Prefs::SetInt("refuse-bought-51", 1);
    });
    FAIL() << "the refusal did not reach the caller";
  } catch (const StoreFailure& e) {
    EXPECT_STREQ(e.what(), "progress.db: database or disk is full");
  }
  EXPECT_EQ(store.GetInt("coin"), 9000) << "the purchase's other writes were rolled back";
  EXPECT_EQ(Prefs::Failure(), "progress.db: database or disk is full");

  const size_t callsBefore = store.calls.size();
  EXPECT_THROW(Prefs::SetInt("Level", 3), StoreFailure);
  // Even an empty batch is refused, before any "begin" reaches the store.
  EXPECT_THROW(Prefs::Batch([] {}), StoreFailure);
  EXPECT_THROW(Prefs::Save(), StoreFailure);
  EXPECT_EQ(store.calls.size(), callsBefore) << "nothing more reached the store";
  EXPECT_EQ(Prefs::GetInt("coin"), 9000) << "reads go on";

  // Declared outside the block so it outlives the ScopedPrefs and can be read directly afterwards.
  JournalStore another;
  {
    // Nested inside the failed store's scope, which shows that the kept failure does not carry
    // over to the newly scoped store.
    ScopedPrefs fresh(another);
    EXPECT_EQ(Prefs::Failure(), "") << "another store starts without the old one's failure";
    Prefs::SetInt("Level", 3);
  }
  EXPECT_EQ(another.GetInt("Level"), 3);
}

}  // namespace
}  // namespace engine
