// The start-up against odd server answers and damaged archives: the update prompt, numbers
// where texts belong, empty and broken answers, archives that cannot be read or break off.
#include "StartupScenario.h"

namespace {

const std::string kHub = "ResManage[0]/ResServer[0]/";
const std::string kPopup = kHub + "resManagePopup";

class AppverTwo : public StartupScenario {
protected:
    std::vector<std::string> serverArgs() const override { return { "--appver", "2" }; }
};

TEST_F(AppverTwo, ShowsTheUpdatePromptAndGoesNoFurther)
{
    ASSERT_TRUE(waitFor([&] { return !findAll("AppUpdateLayer").empty(); }, 8)) << dumpTree();
    shot("1-update-prompt");
    advance(5);
    EXPECT_EQ(sceneName(), "ResManage");
    EXPECT_TRUE(UD::loadString("ResManageVersion").empty()) << "no download behind the prompt";
}

class NumericAppver : public StartupScenario {
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The sample answer with "appver" as a JSON number, which reads as empty.
        return { "--version-body", "{\"version\": \"" + sampleVersion()
                     + "\", \"appver\": 2, \"date\": \"1704067200\", \"resource\": [\"csv\", \"ui\", \"sound\", \"ss\"]}" };
    }
};

TEST_F(NumericAppver, IsNoUpdateAndTheSetDownloads)
{
    ASSERT_TRUE(acceptTerms()) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return !findAll("Opening").empty(); }, 30)) << dumpTree();
    advance(0.6); // past the fade, so the picture shows the opening itself
    shot("1-opening");
    EXPECT_TRUE(findAll("AppUpdateLayer").empty());
    EXPECT_EQ(UD::loadString("ResManageVersion"), sampleVersion());
}

class EmptyAnswer : public StartupScenario {
protected:
    std::vector<std::string> serverArgs() const override { return { "--version-body", " \r\n" }; }
    void seed(const std::string& dir) override
    {
        // Even a player with a set stops at the popup on an empty answer.
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
    }
};

TEST_F(EmptyAnswer, ShowsTheNetworkPopupEvenWithASet)
{
    ASSERT_TRUE(waitForNode(kPopup, 8)) << dumpTree();
    shot("1-network-error");
    advance(3);
    EXPECT_EQ(sceneName(), "ResManage");
}

class InvalidJson : public StartupScenario {
protected:
    std::vector<std::string> serverArgs() const override { return { "--version-body", "{\"version\": [" }; }
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
    }
};

TEST_F(InvalidJson, ReadsAsAnEmptyAnswerAndKeepsTheInstalledSet)
{
    ASSERT_TRUE(waitForScene("Main", 8)) << dumpTree();
    advance(0.6);
    shot("1-home");
    EXPECT_TRUE(findAll("AppUpdateLayer").empty());
    EXPECT_EQ(UD::loadString("ResManageVersion"), sampleVersion());
    EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + "resource/csv/loginbonus.csv"));
}

// An archive the start-up cannot use: one replaced by junk in a copy of the sample root in
// the test's own folder, or one whose transfer the server breaks off.
struct BrokenArchiveCase {
    const char* name;
    bool damagedCopy; // else the sample root, with the transfer broken off after 2000 bytes
};

void PrintTo(const BrokenArchiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenArchive : public StartupScenario, public ::testing::WithParamInterface<BrokenArchiveCase> {
protected:
    std::vector<std::string> serverArgs() const override
    {
        if (GetParam().damagedCopy)
            return {};
        return { "--fail-after", "2000" };
    }
    std::string serverRoot() override
    {
        if (!GetParam().damagedCopy)
            return sampleDir();
        mRoot = std::make_unique<engine::testing::TempDir>("brightmoor-root");
        const std::string root = mRoot->path();
        std::filesystem::copy_file(sampleDir() + "/version.json", root + "version.json");
        std::filesystem::copy(sampleDir() + "/brask_android", root + "brask_android",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(sampleDir() + "/apps", root + "apps", std::filesystem::copy_options::recursive);
        std::ofstream(root + "brask_android/ui.zip", std::ios::binary | std::ios::trunc) << "not an archive at all";
        return root;
    }
    std::unique_ptr<engine::testing::TempDir> mRoot;
};

TEST_P(BrokenArchive, StopsAtThePopupWithoutStoringTheVersion)
{
    ASSERT_TRUE(acceptTerms()) << dumpTree();
    ASSERT_TRUE(waitForNode(kPopup, 20)) << dumpTree();
    shot("1-network-error");
    EXPECT_TRUE(UD::loadString("ResManageVersion").empty()) << "the next start downloads again";
    advance(3);
    EXPECT_TRUE(findAll("Opening").empty());
}

INSTANTIATE_TEST_SUITE_P(Archives, BrokenArchive,
    ::testing::Values(BrokenArchiveCase { "Damaged", true }, BrokenArchiveCase { "BreaksOff", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
