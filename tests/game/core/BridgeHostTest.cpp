// The host bridges against the real desktop host class in the in-process VM: what the host
// receives, the defaults and log lines when the class or a method is missing, and the
// attachment of threads that call from outside the VM.
#include "host/HostFixture.h"

#include "ActivityAccessor.h"
#include "NativeBridge.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using hosttest::callHost;
using hosttest::HostFixture;

// Calls the two bridges, NativeBridge with its typed calls and ActivityAccessor with its generic
// ones, and reads back what the host class in the VM recorded. Most tests use the real host. The
// missing-host tests point the host_class setting at a class that cannot serve the calls and check
// the defaults and the log. The last tests call from fresh threads, where the two bridges differ:
// a typed call detaches the thread again and a generic one leaves it attached.
class BridgeHost : public HostFixture { };

// GetEnv only reports: JNI_OK for an attached thread, JNI_EDETACHED for one that is not. It
// attaches nothing, so asking does not change the answer.
jint threadState()
{
    void* env = nullptr;
    return host::JniHelper::getJavaVM()->GetEnv(&env, JNI_VERSION_1_6);
}

// A call without arguments is recorded as the bare name, one with arguments as the name and a bar.
// Asking for the bar keeps doFunction from also matching doFunctionWithArg.
std::vector<std::string> callsOf(const std::string& method)
{
    std::vector<std::string> matching;
    for (const std::string& call : hosttest::receivedCalls()) {
        if (call == method || call.rfind(method + "|", 0) == 0)
            matching.push_back(call);
    }
    return matching;
}

// A tag counts only at the start of a line and with its colon, so a message that merely mentions
// the name does not match.
bool anyLineHasTag(const engine::LogCapture& log, const std::string& tag)
{
    const auto lines = log.lines();
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(tag + ":", 0) == 0; });
}

// The whole list is compared, which checks the order of the calls as well as their arguments.
// Reminder 2 is set and then cancelled, so only 3 is left with the host.
TEST_F(BridgeHost, TypedCallsReachTheHostWithTheirArgumentsInOrder)
{
    callHost<void>("clearReceived", "()V");
    const std::string path = mDir + "/made/here";
    NativeBridge::showAlert("エラー", "ネットワーク接続がありません。🐱", "OK");
    NativeBridge::openStore();
    NativeBridge::setLocalNotification("スタミナが回復しました", 3600, 2);
    NativeBridge::setLocalNotification("アリーナのチケット", 86400, 3);
    NativeBridge::cancelLocalNotification(2);
    EXPECT_FLOAT_EQ(NativeBridge::getDensity(), 1.0f);
    NativeBridge::mkResourceDir(path);

    const std::vector<std::string> expected = {
        "showAlert|エラー|ネットワーク接続がありません。🐱|OK",
        "openStore",
        "setLocalNotification|スタミナが回復しました|3600|2",
        "setLocalNotification|アリーナのチケット|86400|3",
        "cancelLocalNotification|2",
        "getDensity",
        "mkResourceDir|" + path,
    };
    EXPECT_EQ(hosttest::receivedCalls(), expected);
    EXPECT_EQ(
        hosttest::notifications(), std::vector<std::string> { "3|86400|アリーナのチケット|setLocalNotification" });
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Two requests show up as two host calls, so the id is asked for each time and not remembered on
// the native side. Its 36 characters are the length of a UUID in its usual text form.
TEST_F(BridgeHost, UserIdIsTheHostsAndStaysTheSameWithinAnInstall)
{
    const std::string id = NativeBridge::getUUID();
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(NativeBridge::getUUID(), id);
    EXPECT_EQ(callsOf("getUUID").size(), 2u);
    // A new start on the same writable directory keeps the id.
    ASSERT_TRUE(host::HostRuntime::start(mDir));
    EXPECT_EQ(NativeBridge::getUUID(), id);
}

// The call is held as a function, so it runs inside the test, and it may hold checks of its own on
// the returned value.
struct GenericCase {
    const char* name;
    std::function<void()> call;
    std::string received;
};

void PrintTo(const GenericCase& c, std::ostream* os)
{
    *os << c.name;
}

class BridgeGenericCall : public HostFixture, public ::testing::WithParamInterface<GenericCase> { };

TEST_P(BridgeGenericCall, ReachesTheHostNameFirstThenTheArgumentsInOrder)
{
    // The comparison is with a list of exactly one line, so whatever the fixture's start had
    // recorded must go first.
    callHost<void>("clearReceived", "()V");
    GetParam().call();
    EXPECT_EQ(hosttest::receivedCalls(), std::vector<std::string> { GetParam().received });
}

// Empty arguments keep their bars: Screen has two texts and three empty ones and so ends in three
// bars, and NullTexts ends in four. StringFunction expects an empty string that is present, which
// is not the same as the missing value a failed lookup gives.
INSTANTIATE_TEST_SUITE_P(Generic, BridgeGenericCall,
    ::testing::Values(
        GenericCase { "Screen", [] { ActivityAccessor::doFunctionWithArg("GAIScreen", "/arena/", "", "", ""); },
            "doFunctionWithArg|GAIScreen|/arena/|||" },
        GenericCase { "Event", [] { ActivityAccessor::doFunctionWithArg("GAIEvent", "shop", "購入", "c", "d"); },
            "doFunctionWithArg|GAIEvent|shop|購入|c|d" },
        GenericCase { "Function", [] { ActivityAccessor::doFunction("review", "5"); }, "doFunction|review|5" },
        GenericCase { "StringFunction",
            [] { EXPECT_EQ(ActivityAccessor::doStringFunction("version", "x"), std::optional<std::string>("")); },
            "doStringFunction|version|x" },
        GenericCase { "IntFunction", [] { EXPECT_EQ(ActivityAccessor::doIntFunction("isSuccessBuyItem", ""), 0); },
            "doIntFunction|isSuccessBuyItem|" },
        GenericCase { "IntFunctionInt", [] { EXPECT_EQ(ActivityAccessor::doIntFunctionInt("level", -7), 0); },
            "doIntFunctionInt|level|-7" },
        GenericCase {
            "FunctionInt", [] { ActivityAccessor::doFunctionInt("vibrate", 250); }, "doFunctionInt|vibrate|250" },
        // The exported C form takes null texts as empty ones.
        GenericCase { "NullTexts", [] { doFunctionWithArgJNI("GAIScreen", nullptr, "", nullptr, ""); },
            "doFunctionWithArg|GAIScreen||||" }),
    [](const auto& info) { return std::string(info.param.name); });

// A host whose class is missing, and one whose class lacks every host method.
struct MissingCase {
    const char* name;
    // java/lang/Object can be found in any VM but has none of the host's methods, so the lookup
    // gets past the class and fails at the method.
    const char* hostClass;
    // Decides whether the line about the missing class is expected once or not at all.
    bool classFound;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class BridgeMissingHost : public HostFixture, public ::testing::WithParamInterface<MissingCase> {
protected:
    // The real host is started first, under its own name. Only after that does the setting name
    // the class that cannot answer.
    void SetUp() override
    {
        HostFixture::SetUp();
        engine::Configuration::getInstance().setString("host_class", GetParam().hostClass);
    }
};

// Both kinds of failure log the methodInfo line once per call, and only a missing class adds the
// line with its name. The C form answers a null pointer where the C++ form answers an empty
// optional.
TEST_P(BridgeMissingHost, GenericCallsAnswerTheirDefaultsAndLogTheFailedLookup)
{
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        { "doFunction", [] { ActivityAccessor::doFunction("a", "b"); } },
        { "doStringFunction", [] { EXPECT_EQ(ActivityAccessor::doStringFunction("a", "b"), std::nullopt); } },
        { "doStringFunctionJNI", [] { EXPECT_EQ(doStringFunctionJNI("a", "b"), nullptr); } },
        { "doFunctionWithArg", [] { ActivityAccessor::doFunctionWithArg("GAIScreen", "/arena/", "", "", ""); } },
        { "doIntFunction", [] { EXPECT_EQ(ActivityAccessor::doIntFunction("isSuccessBuyItem", ""), 0); } },
        { "doIntFunctionInt", [] { EXPECT_EQ(ActivityAccessor::doIntFunctionInt("a", 1), 0); } },
        { "doFunctionInt", [] { ActivityAccessor::doFunctionInt("a", 1); } },
    };
    const std::string classLine = std::string("ActivityAccessor: Failed to find class of ") + GetParam().hostClass;
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // A new capture for each call, so the counts below belong to that call alone.
        engine::LogCapture log;
        c.call();
        const auto lines = log.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "ActivityAccessor: false == methodInfo"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), classLine), GetParam().classFound ? 0 : 1);
        // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared. The bridge has to clear it before it returns.
        EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
    }
    // The setting is dropped before the received list is read, so the reading is not done under
    // the replaced class name.
    engine::Configuration::getInstance().clear();
    EXPECT_TRUE(callsOf("doFunctionWithArg").empty()) << "a call reached the real host";
}

// The density check cannot tell the default from an answer, since the real host also gives 1.0.
// The empty id, the directory that was not made and the empty list at the end are what show that
// no call got through.
TEST_P(BridgeMissingHost, TypedCallsAnswerTheirDefaultsWithoutALineOfTheirOwn)
{
    engine::LogCapture log;
    EXPECT_EQ(NativeBridge::getUUID(), "");
    NativeBridge::showAlert("エラー", "m", "OK");
    NativeBridge::openStore();
    NativeBridge::setLocalNotification("m", 10, 1);
    NativeBridge::cancelLocalNotification(1);
    EXPECT_FLOAT_EQ(NativeBridge::getDensity(), 1.0f);
    NativeBridge::mkResourceDir(mDir + "/never");
    EXPECT_FALSE(anyLineHasTag(log, "ActivityAccessor"));
    EXPECT_FALSE(anyLineHasTag(log, "NativeBridge"));
    EXPECT_FALSE(std::filesystem::exists(mDir + "/never"));
    EXPECT_FALSE(host::JniHelper::getEnv()->ExceptionCheck());
    engine::Configuration::getInstance().clear();
    EXPECT_TRUE(hosttest::receivedCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Hosts, BridgeMissingHost,
    ::testing::Values(MissingCase { "NoClass", "app/brightmoor/NoSuchHost", false },
        MissingCase { "NoMethods", "java/lang/Object", true }),
    [](const auto& info) { return std::string(info.param.name); });

// Each typed call attaches the thread for its own duration, so the second one here starts from a
// detached thread again and must still reach the host.
TEST_F(BridgeHost, TypedCallFromAnUnattachedThreadDetachesItAgain)
{
    // Both start as the opposite of what is expected, so a worker that failed to set them could
    // not pass.
    jint before = JNI_OK, after = JNI_OK;
    std::string id;
    std::thread worker([&] {
        before = threadState();
        id = NativeBridge::getUUID();
        NativeBridge::setLocalNotification("from a worker", 5, 1);
        after = threadState();
    });
    // The results are written by the worker and read only after the join, so no lock is needed.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(hosttest::notifications(), std::vector<std::string> { "1|5|from a worker|setLocalNotification" });
}

// The detaching after a typed call applies only to a thread the call attached itself. Detaching
// the test's own thread would cut it off from the VM for everything that follows.
TEST_F(BridgeHost, TypedCallOnAnAttachedThreadLeavesItAttached)
{
    ASSERT_EQ(threadState(), JNI_OK);
    NativeBridge::openStore();
    EXPECT_EQ(NativeBridge::getUUID().size(), 36u);
    EXPECT_EQ(threadState(), JNI_OK);
}

// The state is read inside the worker, after the call and before the thread ends, and must still
// be attached. The starting values are again the opposite of the expected ones.
TEST_F(BridgeHost, GenericCallFromAnUnattachedThreadKeepsItAttachedUntilItEnds)
{
    jint before = JNI_OK, after = JNI_EDETACHED;
    std::thread worker([&] {
        before = threadState();
        ActivityAccessor::doFunctionWithArg("GAIEvent", "worker", "start", "", "");
        after = threadState();
    });
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_OK);
    EXPECT_EQ(callsOf("doFunctionWithArg"), std::vector<std::string> { "doFunctionWithArg|GAIEvent|worker|start||" });
}

} // namespace
