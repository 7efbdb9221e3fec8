// Work handed to the frame loop runs there in posting order, exactly once, whichever thread posted it.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/services/MainThreadDispatcher.h"

using engine::MainThreadDispatcher;

namespace {

// Checks the dispatcher's queue through its static calls: Post adds work from the test's thread or
// from others, and Drain runs it on the calling thread and returns how many items finished. The
// queue is shared by the whole process, so the fixture clears it before and after each test.
// PostRecord queues an item that appends a number to ran, which then shows what ran and in what
// order.
class MainThreadDispatcherTest : public ::testing::Test {
 protected:
  MainThreadDispatcherTest() { MainThreadDispatcher::Clear(); }
  ~MainThreadDispatcherTest() override { MainThreadDispatcher::Clear(); }

  void PostRecord(int value) {
    MainThreadDispatcher::Post([this, value] { ran.push_back(value); });
  }
  std::vector<int> ran;
};

TEST_F(MainThreadDispatcherTest, DrainRunsPostedWorkInOrderOnTheDrainingThread) {
  std::thread::id drainer = std::this_thread::get_id(), where;
  std::thread poster([&] {
    PostRecord(1);
    MainThreadDispatcher::Post([&] { where = std::this_thread::get_id(); });
    PostRecord(2);
  });
  // The join puts all three posts in the queue before the checks; ran is still empty because
  // posting alone runs nothing.
  poster.join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(MainThreadDispatcher::Drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(where, drainer);
  EXPECT_EQ(MainThreadDispatcher::Drain(), 0u) << "nothing runs twice";
}

TEST_F(MainThreadDispatcherTest, WorkPostedWhileDrainingRunsAtTheNextDrain) {
  MainThreadDispatcher::Post([this] {
    ran.push_back(1);
    PostRecord(3);
  });
  PostRecord(2);
  // 2 was queued before this drain began and 3 during it, so 3 is left for the second drain.
  MainThreadDispatcher::Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  MainThreadDispatcher::Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadDispatcherTest, PostsFromManyThreadsAllRunOnceAndKeepEachThreadsOrder) {
  constexpr int kThreads = 4, kPerThread = 1000;
  std::mutex mutex;
  std::vector<std::vector<int>> perThread(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        MainThreadDispatcher::Post([&, t, i] {
          std::lock_guard lock(mutex);
          perThread[t].push_back(i);
        });
    });
  // Drains overlap the posts here, and the loop ends once 4 * 1000 = 4000 items have been counted.
  size_t total = 0;
  while (total < static_cast<size_t>(kThreads * kPerThread)) total += MainThreadDispatcher::Drain();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(MainThreadDispatcher::Drain(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(perThread[t].size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(perThread[t][i], i);
  }
}

TEST_F(MainThreadDispatcherTest, WorkAfterAThrowingItemStaysQueuedAheadOfLaterPosts) {
  PostRecord(1);
  MainThreadDispatcher::Post([] { throw std::runtime_error("handler failed"); });
  PostRecord(2);
  // The throwing item is gone from the queue afterwards: the next drain counts two, 2 and then 3.
  EXPECT_THROW(MainThreadDispatcher::Drain(), std::runtime_error);
  PostRecord(3);
  EXPECT_EQ(MainThreadDispatcher::Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadDispatcherTest, ClearDropsQueuedWork) {
  PostRecord(1);
  EXPECT_EQ(MainThreadDispatcher::Pending(), 1u);
  MainThreadDispatcher::Clear();
  EXPECT_EQ(MainThreadDispatcher::Drain(), 0u);
  EXPECT_TRUE(ran.empty());
}

}  // namespace
