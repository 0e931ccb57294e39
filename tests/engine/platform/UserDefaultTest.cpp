/*
 * Checks the key-value store that UserDefault keeps in an XML file inside the writable folder.
 * Setters change values in memory, flush writes them to the file, and reload drops the memory and
 * reads the file again, which stands in for a restart. The store is one shared instance, so the
 * fixture points it at an empty temporary folder and reloads before each test.
 */
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        // Without this, values set by an earlier test could still be in memory.
        store->reload();
    }
    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::TempDir dir;
    UserDefault* store = UserDefault::getInstance();
};

} // namespace

TEST_F(UserDefaultTest, MissingKeysReadAsZeroFalseEmpty)
{
    EXPECT_EQ(store->getIntegerForKey("TutorialID"), 0);
    EXPECT_FALSE(store->getBoolForKey("UpdateGoFlag"));
    EXPECT_EQ(store->getStringForKey("CurrentBGM"), "");
    EXPECT_FLOAT_EQ(store->getFloatForKey("volume"), 0.f);
    EXPECT_FALSE(store->hasKey("TutorialID"));
    EXPECT_EQ(store->getIntegerForKey("TutorialID", 5), 5);
}

TEST_F(UserDefaultTest, ValuesSurviveARestart)
{
    store->setIntegerForKey("LoginBonusNum", -12);
    store->setBoolForKey("UpdateGoFlag", true);
    store->setFloatForKey("volume", 0.25f);
    // One third has no exact decimal form, so the text in the file needs enough digits; 0.333333
    // would fail the comparison below.
    store->setDoubleForKey("ratio", 1.0 / 3.0);
    // The angle brackets, ampersand and quotes have meaning in XML and must be escaped on writing
    // and restored on reading.
    store->setStringForKey("CurrentBGM", "stage/bgm_stage_<1> & \"x\"");
    store->setStringForKey("Empty", "");
    store->flush();
    EXPECT_EQ(store->getFilePath(), dir.file("UserDefault.xml"));

    store->reload();
    EXPECT_EQ(store->getIntegerForKey("LoginBonusNum"), -12);
    EXPECT_TRUE(store->getBoolForKey("UpdateGoFlag"));
    EXPECT_FLOAT_EQ(store->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("CurrentBGM"), "stage/bgm_stage_<1> & \"x\"");
    // An empty string is still a stored value, unlike a key that was never set.
    EXPECT_TRUE(store->hasKey("Empty"));

    store->deleteValueForKey("LoginBonusNum");
    store->flush();
    store->reload();
    EXPECT_FALSE(store->hasKey("LoginBonusNum"));
    EXPECT_TRUE(store->getBoolForKey("UpdateGoFlag"));
}

TEST_F(UserDefaultTest, UnflushedValuesAreLostOnRestart)
{
    store->setIntegerForKey("kept", 1);
    store->flush();
    store->setIntegerForKey("lost", 2);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("kept"), 1);
    EXPECT_FALSE(store->hasKey("lost"));
}

TEST_F(UserDefaultTest, CrashBetweenWriteAndRenameKeepsTheOldFile)
{
    store->setStringForKey("ResManageVersion", "3");
    store->flush();
    // The exact bytes are kept to show later that loading neither rewrites the file nor takes in
    // the leftover.
    const std::string saved = readFile(store->getFilePath());

    // What a crash after writing the temporary file but before the rename leaves behind.
    std::ofstream(store->getFilePath() + ".tmp") << "<userDefault><entry key=\"ResManageVer";

    store->reload();
    EXPECT_EQ(store->getStringForKey("ResManageVersion"), "3");
    EXPECT_EQ(readFile(store->getFilePath()), saved);

    // The next flush replaces the leftover.
    store->setStringForKey("ResManageVersion", "4");
    store->flush();
    store->reload();
    EXPECT_EQ(store->getStringForKey("ResManageVersion"), "4");
    EXPECT_FALSE(std::filesystem::exists(store->getFilePath() + ".tmp"));
}

TEST_F(UserDefaultTest, CorruptFileIsKeptAsideAndReadAsEmpty)
{
    // Three kinds of damage: XML cut off midway, bytes that are no XML, and well-formed XML with
    // the wrong root element.
    for (const char* broken : {"<userDefault><entry key=\"a\" value=\"1\"", "\x01\x02 not xml", "<other/>"}) {
        std::ofstream(store->getFilePath(), std::ios::trunc) << broken;
        engine::LogCapture capture;
        store->reload();
        EXPECT_FALSE(store->hasKey("a")) << broken;
        EXPECT_TRUE(capture.contains("UserDefault")) << broken;
        // Each pass finds its own text here, so a newer damaged file replaces the copy set aside
        // before it.
        EXPECT_EQ(readFile(store->getFilePath() + ".corrupt"), broken);
        EXPECT_FALSE(std::filesystem::exists(store->getFilePath()));

        // The store stays usable after the damage, and this flush creates the file anew.
        store->setIntegerForKey("a", 2);
        store->flush();
        store->reload();
        EXPECT_EQ(store->getIntegerForKey("a"), 2);
    }
}

TEST_F(UserDefaultTest, ANewWritableDirectoryHasItsOwnStore)
{
    store->setIntegerForKey("TutorialID", 9);
    store->flush();

    testsupport::TempDir other;
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    // No reload is called: changing the folder is enough for the store to stop answering from the
    // old one.
    EXPECT_EQ(store->getIntegerForKey("TutorialID"), 0);

    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    // The value comes back because it was flushed before the switch.
    EXPECT_EQ(store->getIntegerForKey("TutorialID"), 9);
}
