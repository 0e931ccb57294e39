// The host's answers to the town's alert and share come on a thread of the host; they reach
// their callbacks on the game thread, once.
#include "Town/Common/NativeUtility.h"

#include "engine/base/TaskQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Follows callbacks from their registration, through answers given on another thread, to their run
// when the game thread's queue is drained. The two callback types write to counters owned by the
// test, so results and deletion can still be read after the callbacks are gone.
struct Answers : kesh::AlertBoxCallback {
    explicit Answers(std::vector<int>& seen, int& deleted)
        : mSeen(seen)
        , mDeleted(deleted)
    {
    }
    ~Answers() override { ++mDeleted; }
    void onAlertBoxResult(int result) override { mSeen.push_back(result); }
    std::vector<int>& mSeen;
    int& mDeleted;
};

struct Shared : kesh::NativeUtilityTweetCallback {
    explicit Shared(int& calls)
        : mCalls(calls)
    {
    }
    void onTweeted() override { ++mCalls; }
    int& mCalls;
};

TEST(NativeUtility, HostAnswersWaitForTheGameThreadAndComeOnce)
{
    std::vector<int> seen;
    int deleted = 0;
    // Ownership passes to showAlert: the test never deletes the callbacks and counts their
    // destructors instead.
    auto* first = new Answers(seen, deleted);
    kesh::NativeUtility::showAlert({ "t", "m", "no", "yes", "" }, first);
    kesh::NativeUtility::showAlert({ "t", "m", "no", "yes", "" }, first); // the same: kept
    EXPECT_EQ(deleted, 0);
    auto* second = new Answers(seen, deleted);
    kesh::NativeUtility::showAlert({ "t", "m", "no", "yes", "" }, second); // replaces the first
    EXPECT_EQ(deleted, 1);

    std::thread host([] {
        kesh::NativeUtility::onAlertBoxResult(2);
        kesh::NativeUtility::onAlertBoxResult(5);
    });
    // Joining first orders the host's calls before the reads below, so the plain vector needs no
    // lock.
    host.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs on the host's thread";
    engine::GameThreadQueue::getInstance().drain();
    EXPECT_EQ(seen, std::vector<int> { 2 }) << "the slot is empty after the first answer";
    EXPECT_EQ(deleted, 2);

    int shares = 0;
    kesh::NativeUtility::tweet("text", "image.png", new Shared(shares));
    std::thread([] { kesh::NativeUtility::onTweeted(); }).join();
    engine::GameThreadQueue::getInstance().drain();
    // A second report, this time from the test's own thread, finds no callback left, so the count
    // stays at 1.
    kesh::NativeUtility::onTweeted();
    engine::GameThreadQueue::getInstance().drain();
    EXPECT_EQ(shares, 1);
}

} // namespace
