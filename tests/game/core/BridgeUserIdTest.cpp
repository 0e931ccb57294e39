// The player's user id: fetched from the host once, kept in the settings store in two halves.
#include "HostedCoreFixture.h"

#include "Common.h"
#include "NativeBridge.h"
#include "UD.h"

#include <algorithm>

namespace {

using hosttest::callHost;

// Tests of the id against the Java host, which keeps a list of the calls it received; that list
// shows whether an id came from the store or from the host.
class BridgeUserId : public HostedCoreFixture {
protected:
    // One test points host_class elsewhere. Clearing here undoes that even when an ASSERT ends the
    // test early.
    void TearDown() override { engine::Configuration::getInstance().clear(); }

    static long hostIdRequests()
    {
        const auto calls = hosttest::receivedCalls();
        return std::count(calls.begin(), calls.end(), "getUUID");
    }
};

TEST_F(BridgeUserId, FirstRequestStoresTheHostsIdInTwoHalves)
{
    const std::string id = Common::getInstance()->getUUID();
    ASSERT_EQ(id.size(), 36u) << id;
    // 36 characters split after the 20th, so the second key holds the remaining 16.
    EXPECT_EQ(UD::loadString("Value135"), id.substr(0, 20));
    EXPECT_EQ(UD::loadString("Value899"), id.substr(20));
    EXPECT_EQ(hostIdRequests(), 1);
    // Empties the list, so the next count covers the second request alone and not the first fetch.
    callHost<void>("clearReceived", "()V");
    EXPECT_EQ(Common::getInstance()->getUUID(), id);
    EXPECT_EQ(hostIdRequests(), 0) << "a kept id asked the host again";
    EXPECT_EQ(id, NativeBridge::getUUID());
}

TEST_F(BridgeUserId, KeptHalvesWinOverTheHost)
{
    // The halves join to 24 characters, a length the host's id never has here, so the result can
    // only come from the store.
    UD::saveString("Value135", "aaaaaaaaaaaaaaaaaaaa");
    UD::saveString("Value899", "bbbb");
    EXPECT_EQ(Common::getInstance()->getUUID(), "aaaaaaaaaaaaaaaaaaaabbbb");
    EXPECT_EQ(hostIdRequests(), 0);
}

TEST_F(BridgeUserId, MissingHalfIsFetchedAgainAndBothAreRewritten)
{
    // With one half alone the stored text is discarded, not completed.
    UD::saveString("Value135", "aaaaaaaaaaaaaaaaaaaa");
    const std::string id = Common::getInstance()->getUUID();
    EXPECT_EQ(id, NativeBridge::getUUID());
    EXPECT_EQ(UD::loadString("Value135"), id.substr(0, 20));
}

TEST_F(BridgeUserId, HostWithoutTheMethodLeavesTheIdEmptyAndIsAskedEveryTime)
{
    // This class exists but has no getUUID, so the lookup fails at the method.
    engine::Configuration::getInstance().setString("host_class", "java/lang/Object");
    EXPECT_EQ(Common::getInstance()->getUUID(), "");
    EXPECT_EQ(UD::loadString("Value135"), "");
    EXPECT_EQ(UD::loadString("Value899"), "");
    // The host gets the method back (an update): the next request asks it and keeps its id.
    engine::Configuration::getInstance().clear();
    const std::string id = Common::getInstance()->getUUID();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(hostIdRequests(), 1);
}

} // namespace
