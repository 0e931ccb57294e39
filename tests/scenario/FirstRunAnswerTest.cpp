// A first run whose version answer names nothing to install: the network popup a player can
// close to ask again, never the opening on an empty resource tree.
#include "StartupScenario.h"

namespace {

const std::string kPopup = "ResManage[0]/ResServer[0]/resManagePopup";

struct UnusableAnswer {
    const char* name;
    const char* body;
};

void PrintTo(const UnusableAnswer& answer, std::ostream* os)
{
    *os << answer.name;
}

class FirstRunAnswer : public StartupScenario, public ::testing::WithParamInterface<UnusableAnswer> {
protected:
    std::vector<std::string> serverArgs() const override { return { "--version-body", GetParam().body }; }
};

TEST_P(FirstRunAnswer, ShowsTheNetworkPopupInsteadOfTheOpening)
{
    ASSERT_TRUE(acceptTerms()) << dumpTree();
    ASSERT_TRUE(waitForNode(kPopup, 8)) << dumpTree();
    shot("1-network-error");
    advance(3);
    EXPECT_TRUE(findAll("Opening").empty());
    EXPECT_EQ(UD::loadString("ResManageVersion"), "");
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "") << "no day judged from an answer that was not used";

    // Closing it asks again, as after a failed download.
    auto* hubBefore = findAll("ResManage").front();
    ASSERT_TRUE(tap(kPopup + "/Button[0]"));
    ASSERT_TRUE(waitFor([&] { return findAll("ResManage").front() != hubBefore && tryFind(kPopup); }, 10))
        << dumpTree();
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstRunAnswer,
    ::testing::Values(UnusableAnswer { "NotJson", "{\"version\": [" },
        UnusableAnswer { "VersionEmpty", R"({"version": "", "appver": "1", "date": "1704067200", "resource": ["csv"]})" },
        UnusableAnswer { "NoArchives", R"({"version": "v9", "appver": "1", "date": "1704067200", "resource": []})" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
