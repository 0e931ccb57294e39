/*
 * Drives the desktop host class through JNI and checks what comes back, both as return values and
 * as calls into native functions. Tests that expect an answer bind the natives, which write into
 * one shared record, since purchases are answered from another thread. Such a test notes how many
 * deliveries the record holds, makes its call, waits for the count to grow and then reads the
 * record under its lock. The other tests compare the list of calls the host received, its
 * notifications and its user id file.
 */
#include "HostFixture.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using hosttest::callHost;
using hosttest::HostFixture;

// What the host's native callbacks delivered, and from which thread.
struct Delivered {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

    void add(const std::string& call)
    {
        std::lock_guard lock(mutex);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    // Waits for n deliveries; a stuck host fails the test instead of hanging it.
    bool waitFor(std::size_t n)
    {
        std::unique_lock lock(mutex);
        // The predicate is checked before the first wait and after each wake-up, so an early
        // delivery is not missed and a spurious wake-up does not end the wait.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return calls.size() >= n; });
    }
};

// JNI natives are plain functions with no room for a context argument, so they reach the record
// through a global. Nothing empties it between tests; a test takes the size beforehand and waits
// for that size plus what it expects.
Delivered gDelivered;

void JNICALL purchaseFlowCallBack(JNIEnv*, jclass, jint result)
{
    gDelivered.add("purchaseFlowCallBack|" + std::to_string(result));
}
void JNICALL onAlertBoxResult(JNIEnv*, jclass, jint result)
{
    gDelivered.add("onAlertBoxResult|" + std::to_string(result));
}
void JNICALL onTweeted(JNIEnv*, jclass)
{
    gDelivered.add("onTweeted");
}

// Must run before the call whose answer a test waits for. The signatures have to match the
// functions: (I)V passes one jint after the env and class, ()V passes nothing more. A failed
// assertion ends only this function, not the test.
void bindNatives()
{
    const std::vector<JNINativeMethod> natives = {
        { const_cast<char*>("purchaseFlowCallBack"), const_cast<char*>("(I)V"),
            reinterpret_cast<void*>(&purchaseFlowCallBack) },
        { const_cast<char*>("onAlertBoxResult"), const_cast<char*>("(I)V"),
            reinterpret_cast<void*>(&onAlertBoxResult) },
        { const_cast<char*>("onTweeted"), const_cast<char*>("()V"), reinterpret_cast<void*>(&onTweeted) },
    };
    ASSERT_TRUE(host::JniHelper::registerNatives(host::JniHelper::getHostClass().c_str(), natives));
}

// Asks the host how the purchase stands: 0 while nothing has ended, otherwise the outcome of the
// flow. The question travels as the first string of the general int function.
int poll()
{
    return callHost<int>("doIntFunction", "(Ljava/lang/String;Ljava/lang/String;)I", "isSuccessBuyItem", "");
}

// The native gets a coarser answer than the poll: outcomes 1 and 2 both arrive as 1, 3 arrives as
// 2 and 4 as 0.
struct PurchaseCase {
    const char* name;
    int outcome; // the store's outcome, also the poll's answer once the flow ended
    int flowResult; // what purchaseFlowCallBack receives
};

void PrintTo(const PurchaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Purchase : public HostFixture, public ::testing::WithParamInterface<PurchaseCase> { };

TEST_P(Purchase, FlowCallsTheBoundNativeFromAJavaThread)
{
    const auto& c = GetParam();
    bindNatives();
    // Set before the request, because the flow runs on another thread and may end at once.
    callHost<void>("setStoreOutcome", "(I)V", c.outcome);
    const std::size_t before = gDelivered.calls.size();
    EXPECT_EQ(poll(), 0); // nothing bought yet: waiting
    callHost<void>("requestPurchasing", "(Ljava/lang/String;)V", "app.brightmoor.item3");
    ASSERT_TRUE(gDelivered.waitFor(before + 1));
    std::lock_guard lock(gDelivered.mutex);
    EXPECT_EQ(gDelivered.calls.back(), "purchaseFlowCallBack|" + std::to_string(c.flowResult));
    EXPECT_NE(gDelivered.threads.back(), std::this_thread::get_id());
    // Asked once without a retry, so the outcome has to be recorded by the time the native was
    // called.
    EXPECT_EQ(poll(), c.outcome);
    const auto calls = hosttest::receivedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "requestPurchasing|app.brightmoor.item3"), calls.end());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Purchase,
    ::testing::Values(PurchaseCase { "bought", 1, 1 }, PurchaseCase { "restored", 2, 1 },
        PurchaseCase { "cancelled", 3, 2 }, PurchaseCase { "error", 4, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostFixture, StoreOutcomeComesFromConfigurationAtStart)
{
    // SetUp has already started the host with an empty configuration, so the setting takes effect
    // only through the second start below. The name cancelled becomes outcome 3, which the native
    // then receives as 2.
    engine::Configuration::getInstance().setString("store_outcome", "cancelled");
    ASSERT_TRUE(host::HostRuntime::start(mDir));
    EXPECT_EQ(callHost<int>("getStoreOutcome", "()I"), 3);
    bindNatives();
    const std::size_t before = gDelivered.calls.size();
    callHost<void>("requestPurchasing", "(Ljava/lang/String;)V", "app.brightmoor.item1");
    ASSERT_TRUE(gDelivered.waitFor(before + 1));
    std::lock_guard lock(gDelivered.mutex);
    EXPECT_EQ(gDelivered.calls.back(), "purchaseFlowCallBack|2");
}

TEST_F(HostFixture, PendingPurchaseKeepsThePollWaiting)
{
    bindNatives();
    // Counted before the pending purchase, so a callback it made would show.
    const std::size_t before = gDelivered.calls.size();
    callHost<void>("setStoreOutcome", "(I)V", 0);
    callHost<void>("requestPurchasing", "(Ljava/lang/String;)V", "app.brightmoor.item2");
    EXPECT_EQ(poll(), 0);
    // A later purchase that ends is still answered, and it is the only callback.
    callHost<void>("setStoreOutcome", "(I)V", 1);
    callHost<void>("requestPurchasing", "(Ljava/lang/String;)V", "app.brightmoor.item2");
    ASSERT_TRUE(gDelivered.waitFor(before + 1));
    std::lock_guard lock(gDelivered.mutex);
    // The exact size catches a callback from the first purchase: with 5 deliveries before, 6 is
    // right and 7 would mean that both were answered.
    EXPECT_EQ(gDelivered.calls.size(), before + 1);
    EXPECT_EQ(gDelivered.calls.back(), "purchaseFlowCallBack|1");
}

TEST_F(HostFixture, PurchaseWithoutBoundNativeIsDropped)
{
    callHost<void>("requestPurchasing", "(Ljava/lang/String;)V", "app.brightmoor.item1");
    // The flow thread logs the unbound native and still records the outcome for the poll.
    for (int i = 0; i < 3000 && poll() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // No outcome was set, so 1 is what a purchase ends with after SetUp has reset the host and
    // cleared the configuration.
    EXPECT_EQ(poll(), 1);
}

// The game's reminders and the town's share ids 1 to 3: each method keeps its own, a later one
// of the same method replaces, and the one cancel method reaches the id in both.
TEST_F(HostFixture, NotificationsAreKeptApartByMethodAndCancelledInEach)
{
    const char* set = "setLocalNotification";
    const char* show = "showLocalNotification";
    const char* signature = "(Ljava/lang/String;II)V";
    callHost<void>(set, signature, "デイリー", 3600, 1);
    callHost<void>(set, signature, "チケット", 7200, 2);
    callHost<void>(show, signature, "町の収穫", 600, 1); // beside the main game's id 1
    callHost<void>(show, signature, "町の倉庫", 900, 4);
    callHost<void>(set, signature, "デイリー2", 1800, 1); // replaces the game's own id 1
    // An entry reads id, number, text and method, while the calls pass text, number and id:
    // "デイリー2", 1800, 1 becomes 1|1800|デイリー2|setLocalNotification. Five calls leave four entries,
    // since the last one replaced the first.
    EXPECT_EQ(hosttest::notifications(),
        (std::vector<std::string> { "1|1800|デイリー2|setLocalNotification", "2|7200|チケット|setLocalNotification",
            "1|600|町の収穫|showLocalNotification", "4|900|町の倉庫|showLocalNotification" }));

    callHost<void>("cancelLocalNotification", "(I)V", 1); // in both
    callHost<void>("cancelLocalNotification", "(I)V", 3); // never set
    EXPECT_EQ(hosttest::notifications(),
        (std::vector<std::string> { "2|7200|チケット|setLocalNotification", "4|900|町の倉庫|showLocalNotification" }));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

TEST_F(HostFixture, UserIdIsKeptInTheWritableDirectory)
{
    const char* getUUID = "()Ljava/lang/String;";
    const std::string first = callHost<std::string>("getUUID", getUUID);
    // 36 is the length of a UUID in its usual text form, 32 hex digits and 4 hyphens.
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(readFile(mDir + "/host_user_id"), first);

    // A fresh start on the same folder, as the next run of the app.
    callHost<void>("reset", "()V");
    ASSERT_TRUE(host::HostRuntime::start(mDir));
    EXPECT_EQ(callHost<std::string>("getUUID", getUUID), first);

    // Another install has another id.
    {
        const testsupport::TempDir other("brightmoor-host");
        ASSERT_TRUE(host::HostRuntime::start(other.path()));
        EXPECT_NE(callHost<std::string>("getUUID", getUUID), first);
    }

    // A broken file is replaced by a new id, kept again.
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the host looks at it.
        std::ofstream(mDir + "/host_user_id") << "not an id";
    }
    ASSERT_TRUE(host::HostRuntime::start(mDir));
    const std::string fresh = callHost<std::string>("getUUID", getUUID);
    EXPECT_EQ(fresh.size(), 36u);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(readFile(mDir + "/host_user_id"), fresh);
}

TEST_F(HostFixture, GenericAndTownCallsReachTheHostInOrder)
{
    const char* five = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    callHost<void>("clearReceived", "()V");
    callHost<void>("doFunctionWithArg", five, "GAIScreen", "/arena/", "", "", "");
    callHost<void>("doFunctionWithArg", five, "GAIEvent", "shop", "buy", "", "");
    EXPECT_EQ(callHost<int>("doIntFunctionInt", "(Ljava/lang/String;I)I", "level", 7), 0);
    callHost<void>("doFunctionInt", "(Ljava/lang/String;I)V", "volume", 5);
    callHost<void>("doFunction", "(Ljava/lang/String;Ljava/lang/String;)V", "f", "x");
    EXPECT_EQ(
        callHost<std::string>("doStringFunction", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", "g", "y"),
        "");
    callHost<void>("openStore", "()V");
    callHost<void>("openUrl", "(Ljava/lang/String;)V", "http://127.0.0.1/review");
    callHost<void>("setAutoLock", "(Z)V", false);
    const std::string made = mDir + "/resource/town";
    callHost<void>("mkResourceDir", "(Ljava/lang/String;)V", made);
    EXPECT_TRUE(std::filesystem::is_directory(made));
    // Name and arguments are joined by bars, and empty arguments keep their place: two filled and
    // three empty ones end in three bars.
    EXPECT_EQ(hosttest::receivedCalls(),
        (std::vector<std::string> {
            "doFunctionWithArg|GAIScreen|/arena/|||",
            "doFunctionWithArg|GAIEvent|shop|buy||",
            "doIntFunctionInt|level|7",
            "doFunctionInt|volume|5",
            "doFunction|f|x",
            "doStringFunction|g|y",
            "openStore",
            "openUrl|http://127.0.0.1/review",
            "setAutoLock|false",
            "mkResourceDir|" + made,
        }));
}

TEST_F(HostFixture, TownAlertAndShareAnswerThroughTheirNatives)
{
    bindNatives();
    const std::size_t before = gDelivered.calls.size();
    callHost<void>("showAlert",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "確認",
        "本当に売りますか？", "はい", "いいえ", "");
    // Waiting here before the tweet fixes the order of the two deliveries, so they can be read at
    // before and before + 1.
    ASSERT_TRUE(gDelivered.waitFor(before + 1));
    callHost<void>("tweet", "(Ljava/lang/String;Ljava/lang/String;)V", "島に来た", "shot.png");
    ASSERT_TRUE(gDelivered.waitFor(before + 2));
    {
        std::lock_guard lock(gDelivered.mutex);
        EXPECT_EQ(gDelivered.calls[before], "onAlertBoxResult|0");
        EXPECT_EQ(gDelivered.calls[before + 1], "onTweeted");
    }
    const auto calls = hosttest::receivedCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "showAlert|確認|本当に売りますか？|はい|いいえ|");
    EXPECT_EQ(calls.back(), "tweet|島に来た|shot.png");
}

} // namespace
