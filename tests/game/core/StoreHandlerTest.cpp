// The purchase bridge: the host's result crosses from its own thread to the game thread
// before a listener sees it, is mapped to the listener's states, and never reaches a listener
// that unregistered or went away.
#include "host/HostFixture.h"

#include "ActivityAccessor.h"
#include "StoreHandler.h"
#include "StoreHandler_android.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"

#include <chrono>
#include <thread>

namespace {

using hosttest::callHost;

// Both lists grow in the same call, so entry i of each describes the same delivery.
class RecordingListener : public StoreHandler {
public:
    void callBackFunc(int state) override
    {
        states.push_back(state);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> states;
    std::vector<std::thread::id> threads;
};

// A delivery is driven in two halves: resultFromHostThread() leaves the result in the game
// thread's queue and drain() hands it on. Between the two a test can look at the listener or
// change the registration.
class StoreBridge : public hosttest::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Lets the host's own purchase flow call into native code, which the StoreFlow tests
        // depend on.
        ASSERT_TRUE(StoreHandler_android::registerNatives());
        // The queue is shared by the whole process. A task left by an earlier test would satisfy
        // waitForHandOver() too soon or reach this test's listener.
        engine::GameThreadQueue::getInstance().drain();
    }
    void TearDown() override
    {
        // The registration is static and outlives the test, so it is cleared before the host is
        // taken down.
        StoreHandler::setCallBack(nullptr);
        HostFixture::TearDown();
    }
    // The host's result as it comes: from a thread that is not the game thread.
    static void resultFromHostThread(int hostResult)
    {
        std::thread host([hostResult] { purchaseFlowCallBack(hostResult); });
        // After the join the result is already queued, so callers can check at once that nothing
        // was delivered yet, without sleeping.
        host.join();
    }
    // Waits for the host's flow thread to hand its result over (a stuck host fails the test).
    static bool waitForHandOver()
    {
        // 3000 turns of 10 ms give the host about 30 seconds. The result is only seen waiting
        // here, not run, so the caller can still check the state before delivery.
        for (int i = 0; i < 3000; ++i) {
            if (engine::GameThreadQueue::getInstance().pending() > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static void drain() { engine::GameThreadQueue::getInstance().drain(); }
};

struct MappingCase {
    int hostResult;
    int state;
    const char* line;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of MappingCase. Without
// it a failure prints the raw bytes of the struct.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << "host result " << c.hostResult;
}

class StoreMapping : public StoreBridge, public ::testing::WithParamInterface<MappingCase> { };

TEST_P(StoreMapping, HostResultReachesTheListenerOnTheGameThreadAsItsState)
{
    RecordingListener listener;
    StoreHandler::setCallBack(&listener);
    engine::LogCapture log;
    resultFromHostThread(GetParam().hostResult);
    EXPECT_TRUE(listener.states.empty()) << "delivered on the host's thread";
    EXPECT_TRUE(log.contains("#101-0"));
    // Checked before drain(): the mapping is logged while still on the host's thread, and only the
    // delivery waits for the game thread.
    EXPECT_TRUE(log.contains(GetParam().line));
    drain();
    // Comparing whole vectors also proves there was exactly one call.
    EXPECT_EQ(listener.states, std::vector<int> { GetParam().state });
    ASSERT_EQ(listener.threads.size(), 1u);
    EXPECT_EQ(listener.threads[0], std::this_thread::get_id());
}

// Only 1 and 2 have a meaning of their own. Any other tested number, below, between or above them,
// ends as an error.
INSTANTIATE_TEST_SUITE_P(Results, StoreMapping,
    ::testing::Values(MappingCase { 1, STORE_STATE_FINISH, "#101-2 purchaseFlowCallBack state:STORE_STATE_FINISH" },
        MappingCase { 2, STORE_STATE_CANCEL, "#101-3 purchaseFlowCallBack state:STORE_STATE_CANCEL" },
        MappingCase { 0, STORE_STATE_ERROR, "#101-1 purchaseFlowCallBack state:STORE_STATE_ERROR" },
        MappingCase { 3, STORE_STATE_ERROR, "#101-1 purchaseFlowCallBack state:STORE_STATE_ERROR" },
        MappingCase { -1, STORE_STATE_ERROR, "#101-1 purchaseFlowCallBack state:STORE_STATE_ERROR" }),
    [](const auto& info) {
        // Test names may not contain a minus sign, so -1 becomes "minus1".
        const int r = info.param.hostResult;
        return r < 0 ? "minus" + std::to_string(-r) : std::to_string(r);
    });

// These outcomes are numbered differently from the host results in MappingCase: outcome 2 is a
// restored purchase and finishes, while host result 2 is a cancel.
struct FlowCase {
    const char* name;
    int outcome; // the simulated store's outcome, also the poll's answer
    int state;
};

void PrintTo(const FlowCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreFlow : public StoreBridge, public ::testing::WithParamInterface<FlowCase> { };

TEST_P(StoreFlow, PurchaseThroughTheHostEndsInTheListenerAndThePoll)
{
    callHost<void>("setStoreOutcome", "(I)V", GetParam().outcome);
    // Empties the host's record of calls, so that the exact comparison below sees this test's
    // request alone.
    callHost<void>("clearReceived", "()V");
    RecordingListener listener;
    StoreHandler::setCallBack(&listener);
    engine::LogCapture log;
    listener.productRequestStart("app.brightmoor.item3");
    EXPECT_TRUE(log.contains("#100-1 productRequestStart"));
    // The second line is logged when the host has no method for the request, as
    // HostWithoutRequestPurchasingGetsNoCall shows.
    EXPECT_FALSE(log.contains("#100-2"));
    EXPECT_EQ(hosttest::receivedCalls(), std::vector<std::string> { "requestPurchasing|app.brightmoor.item3" });
    ASSERT_TRUE(waitForHandOver());
    EXPECT_TRUE(listener.states.empty());
    drain();
    EXPECT_EQ(listener.states, std::vector<int> { GetParam().state });
    // The poll gives the raw outcome, not the listener's state: a restored purchase polls as 2
    // although the listener got STORE_STATE_FINISH.
    EXPECT_EQ(ActivityAccessor::doIntFunction("isSuccessBuyItem", ""), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoreFlow,
    ::testing::Values(FlowCase { "bought", 1, STORE_STATE_FINISH }, FlowCase { "restored", 2, STORE_STATE_FINISH },
        FlowCase { "cancelled", 3, STORE_STATE_CANCEL }, FlowCase { "error", 4, STORE_STATE_ERROR }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreBridge, ResultWithoutAListenerIsLoggedAndDropped)
{
    engine::LogCapture log;
    resultFromHostThread(1);
    drain();
    EXPECT_TRUE(log.contains("purchase state 1 dropped: no listener"));
}

TEST_F(StoreBridge, ResultAfterUnregisteringIsDropped)
{
    RecordingListener listener;
    StoreHandler::setCallBack(&listener);
    // The result is queued while the listener is still registered. It must be looked up at
    // delivery, not remembered from this moment.
    resultFromHostThread(1);
    // Unregistered after the host answered but before the game thread took the result.
    StoreHandler::setCallBack(nullptr);
    drain();
    EXPECT_TRUE(listener.states.empty());
}

TEST_F(StoreBridge, ListenerDestroyedWhileRegisteredUnregistersItself)
{
    auto listener = std::make_unique<RecordingListener>();
    StoreHandler::setCallBack(listener.get());
    resultFromHostThread(2);
    listener.reset();
    // Checked before drain(), so it is the listener's destructor that cleared the registration.
    EXPECT_EQ(StoreHandler_android::handler, nullptr);
    engine::LogCapture log;
    drain(); // would reach freed memory if the registration had stayed
    // The number is the mapped state, not the host's: result 2 is logged as state 3.
    EXPECT_TRUE(log.contains("purchase state 3 dropped: no listener"));
}

TEST_F(StoreBridge, DestroyingAnUnregisteredListenerLeavesTheRegisteredOne)
{
    RecordingListener registered;
    StoreHandler::setCallBack(&registered);
    {
        // Never registered. Its destructor may clear the registration only when that points to
        // itself, otherwise the listener outside would lose its results.
        RecordingListener other;
    }
    EXPECT_EQ(StoreHandler_android::handler, &registered);
    resultFromHostThread(1);
    drain();
    EXPECT_EQ(registered.states, std::vector<int> { STORE_STATE_FINISH });
}

TEST_F(StoreBridge, LaterRegistrationReplacesTheEarlierOne)
{
    RecordingListener first;
    RecordingListener second;
    StoreHandler::setCallBack(&first);
    StoreHandler::setCallBack(&second);
    resultFromHostThread(2);
    drain();
    EXPECT_TRUE(first.states.empty());
    EXPECT_EQ(second.states, std::vector<int> { STORE_STATE_CANCEL });
}

TEST_F(StoreBridge, ReceiverIsTheFirstInstanceMade)
{
    StoreHandler_android* receiver = StoreHandler_android::getInstance();
    ASSERT_NE(receiver, nullptr);
    // Making a second instance must not move the static pointer, which would dangle once this
    // local is gone.
    StoreHandler_android later;
    EXPECT_EQ(StoreHandler_android::getInstance(), receiver);
    EXPECT_EQ(StoreHandler_android::myInstance, receiver);
}

TEST_F(StoreBridge, HostWithoutRequestPurchasingGetsNoCall)
{
    // A class that exists but lacks the method, so it is the method lookup that fails and not the
    // class lookup.
    engine::Configuration::getInstance().setString("host_class", "java/lang/Object");
    engine::LogCapture log;
    // Never registered as a listener, since starting a request does not need that.
    StoreHandler handler;
    handler.productRequestStart("app.brightmoor.item1");
    EXPECT_TRUE(log.contains("#100-1 productRequestStart"));
    EXPECT_TRUE(log.contains("#100-2 productRequestStart"));
    engine::Configuration::getInstance().clear();
    EXPECT_TRUE(hosttest::receivedCalls().empty());
}

TEST_F(StoreBridge, NativesOfAMissingHostClassAreNotBound)
{
    engine::Configuration::getInstance().setString("host_class", "app/brightmoor/NoSuchHost");
    EXPECT_FALSE(StoreHandler_android::registerNatives());
    // A failed class lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared. Registration has to clear it before returning.
    EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
}

} // namespace
