// The resource update against a loopback server: a whole set installed archive by archive,
// every way an update can fail (and that it then is not recorded), the offline road, the
// update prompt, and answers that arrive after their layer is gone.
#include "StartupFixture.h"

#include "AppUpdateLayer.h"
#include "Common.h"
#include "Opening.h"

#include "engine/network/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "support/HostileZip.h"
#include "support/RenameWatch.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

class ResServerUpdate : public StartupFixture {
protected:
    // Starts the hub over an installed "v1" against what the server now offers, and checks
    // that the update fails: the popup, no version stored, and no hand-over.
    void expectUpdateRefused()
    {
        UD::saveString("ResManageVersion", "v1");
        UD::saveString("ResManageVersionNew", "");
        UD::saveInt("TutorialID", 1);
        engine::Director::getInstance()->replaceScene(ResManage::createScene());
        frame();
        ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr; }));
        EXPECT_EQ(UD::loadString("ResManageVersion"), "") << "the tree is gone: no set counts as installed";
        EXPECT_EQ(UD::loadString("ResManageVersionNew"), "v2");
        advance(2.5);
        EXPECT_NE(updater(), nullptr) << "the start-up does not go on";
        EXPECT_NE(loadingText(), "完了しました");
    }
};

// The peak of the process's resident memory so far, in bytes.
int64_t peakMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// Bytes of every file under dir.
int64_t treeBytes(const std::string& dir)
{
    int64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            total += static_cast<int64_t>(entry.file_size());
    return total;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ResServerUpdate, InstallsEveryArchiveInTurnThenGoesOn)
{
    serveVersion("v2", { "csv", "ui" });
    serveZip("csv", { { "csv/", "" }, { "csv/text.csv", "id,text\nint,string\n1,hello\n" } });
    // An absolute name inside the test's own folder, so nothing is aimed at the shared /tmp.
    const std::string absolute = mDir.path() + "/absolute.txt";
    serveZip("ui",
        { { "ui/", "" }, { "ui/sub/", "" }, { "ui/sub/picture.txt", "picture" }, { "../escaped.txt", "x" },
            { "ui/../../escaped2.txt", "x" }, { absolute, "x" }, { "C:drive.txt", "x" },
            { "ui\\back.txt", "x" } });
    UD::saveString("ResManageVersion", "v1");
    writeFile("resource/old.txt", "from the old set");

    startHub();
    std::vector<std::string> texts;
    bool versionEarly = false;
    ASSERT_TRUE(runUntil([&] {
        const std::string text = loadingText();
        if (!text.empty() && (texts.empty() || texts.back() != text))
            texts.push_back(text);
        // Neither the old version (its tree is gone) nor the new one (not complete yet).
        if (text.find("(2/2)") != std::string::npos && !UD::loadString("ResManageVersion").empty())
            versionEarly = true;
        return text == "完了しました";
    }));
    EXPECT_FALSE(versionEarly) << "no version is stored while the set is incomplete";
    EXPECT_EQ(texts,
        (std::vector<std::string> {
            "読み込み中(1/2)…しばらくお待ち下さい", "読み込み中(2/2)…しばらくお待ち下さい", "完了しました" }));
    EXPECT_EQ(UD::loadString("ResManageVersion"), "v2");
    EXPECT_EQ(UD::loadString("ResManageVersionNew"), "v2");

    EXPECT_EQ(readAll(resource("csv/text.csv")), "id,text\nint,string\n1,hello\n");
    EXPECT_EQ(readAll(resource("ui/sub/picture.txt")), "picture");
    EXPECT_FALSE(fs::exists(resource("old.txt"))) << "a new version replaces the whole tree";
    EXPECT_FALSE(fs::exists(resource("tmp_csv.zip")));
    EXPECT_FALSE(fs::exists(resource("tmp_ui.zip")));
    // Refused entries are skipped, and nothing lands outside the tree.
    EXPECT_FALSE(fs::exists(writable() + "escaped.txt"));
    EXPECT_FALSE(fs::exists(writable() + "escaped2.txt")) << "ui/../../ leads out of resource/ into the writable folder";
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(fs::exists(resource("C:drive.txt")));
    EXPECT_FALSE(fs::exists(resource("ui\\back.txt")));
    // Nor under a changed name: the tree holds the two good files and their folders only.
    std::vector<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(resource("")))
        tree.push_back(fs::relative(entry.path(), resource("")).generic_string());
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(tree, (std::vector<std::string> { "csv", "csv/text.csv", "ui", "ui/sub", "ui/sub/picture.txt" }));
    EXPECT_EQ(errorPopup(), nullptr);

    // A first run ("TutorialID" 0) goes on to the opening once the 1.0 s pause is over.
    ASSERT_TRUE(runUntil([] { return childOf<Opening>(running()) != nullptr; }, 3));
}

// Archives packed without folder entries (many packers write none): the folders are made
// inside the resource tree and every entry lands.
TEST_F(ResServerUpdate, AnArchiveWithoutFolderEntriesInstallsWithItsFolders)
{
    serveVersion("v2", { "csv", "ui" });
    serveZip("csv", { { "csv/a.csv", "a" }, { "csv/deep/er/b.csv", "b" } });
    serveZip("ui", { { "ui/sub/", "" }, { "ui/sub/more/p.png", "p" }, { "ui/../../out/x.txt", "x" } });
    UD::saveString("ResManageVersion", "v1");

    startHub();
    ASSERT_TRUE(runUntil([] { return loadingText() == "完了しました"; })) << loadingText();
    EXPECT_EQ(UD::loadString("ResManageVersion"), "v2");
    EXPECT_EQ(readAll(resource("csv/a.csv")), "a");
    EXPECT_EQ(readAll(resource("csv/deep/er/b.csv")), "b");
    EXPECT_EQ(readAll(resource("ui/sub/more/p.png")), "p");
    EXPECT_FALSE(fs::exists(writable() + "out")) << "a refused entry makes no folder either";
    EXPECT_EQ(errorPopup(), nullptr);
}

TEST_F(ResServerUpdate, AFailedUpdateIsNotRecordedAndShowsThePopup)
{
    struct Case {
        const char* what;
        std::function<void()> serve;
    };
    const Case cases[] = {
        { "a file where a folder of an entry goes",
            [this] {
                serveVersion("v2", { "csv", "ui" });
                serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
                serveZip("ui", { { "ui/a", "a file" }, { "ui/a/p.png", "p" } });
            } },
        { "not an archive",
            [this] {
                serveVersion("v2", { "csv" });
                writeServed("brask_android/csv.zip", "this is no zip file");
            } },
        { "archive missing on the server",
            [this] {
                serveVersion("v2", { "csv", "gone" });
                serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
                fs::remove(mRoot.file("brask_android/gone.zip"));
            } },
        { "archive name with a path", [this] { serveVersion("v2", { "../csv" }); } },
        { "entry where a file stands",
            [this] {
                serveVersion("v2", { "csv" });
                serveZip("csv", { { "csv/", "" }, { "csv/a/", "" }, { "csv/a", "a file over a folder" } });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.serve();
        expectUpdateRefused();
    }
}

TEST_F(ResServerUpdate, AnArchiveThatExpandsPastItsBoundsIsRefusedWithMemoryStayingSmall)
{
    const int64_t gib = 1LL << 30;
    struct Case {
        const char* what;
        std::function<void(testsupport::HostileZip&)> write;
    };
    const Case cases[] = {
        { "a 1 MiB entry that expands to 1 GiB",
            [gib](testsupport::HostileZip& zip) { zip.addZeros("zero.bin", gib); } },
        { "an entry that expands past the size it declares",
            [gib](testsupport::HostileZip& zip) { zip.addZeros("zero.bin", gib, 4096); } },
        { "an entry that declares no bytes at all",
            [gib](testsupport::HostileZip& zip) { zip.addZeros("zero.bin", gib, 0); } },
        { "entries within the bound that together exceed the free disk",
            [this](testsupport::HostileZip& zip) {
                struct statvfs disk { };
                ASSERT_EQ(::statvfs(writable().c_str(), &disk), 0);
                // Free space moves while other programs run: ask for a tenth more, and a GiB.
                const long double wanted = static_cast<long double>(disk.f_bavail) * disk.f_frsize * 1.1L + (1LL << 30);
                const long long count = static_cast<long long>(wanted / ResServer::kMaxEntryBytes) + 1;
                if (count > 65535)
                    GTEST_SKIP() << "too much free disk for an archive without zip64";
                for (long long i = 0; i < count; ++i)
                    zip.addEmptyDeclaring("part" + std::to_string(i) + ".bin", ResServer::kMaxEntryBytes);
            } },
    };
    const int64_t peakBefore = peakMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveVersion("v2", { "bomb" });
        testsupport::HostileZip zip(mRoot.file("brask_android/bomb.zip"));
        c.write(zip);
        zip.close();
        ASSERT_LT(fs::file_size(mRoot.file("brask_android/bomb.zip")), 4u << 20);
        expectUpdateRefused();
        EXPECT_LT(treeBytes(resource("")), 64 * 1024) << "the refused entries are not left behind";
        EXPECT_FALSE(fs::exists(resource("tmp_bomb.zip")));
    }
    EXPECT_LT(peakMemory() - peakBefore, 128LL << 20) << "entries are written in chunks, never held whole";
}

TEST_F(ResServerUpdate, AnOversizedVersionAnswerIsAFailedRequest)
{
    // A first run: with nothing installed a failed request shows the popup.
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    serveAnswer(
        R"({"version":"v2","appver":"1","date":"1000","resource":["csv"],"pad":")" + std::string(5 << 20, 'x') + "\"}");
    startHub();
    ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr; }));
    EXPECT_EQ(UD::loadString("ResManageVersion"), "");
    EXPECT_EQ(UD::loadString("ResManageVersionNew"), "") << "the answer was not read";
    EXPECT_FALSE(fs::exists(resource("csv/a.csv")));
}

TEST_F(ResServerUpdate, AnInterruptedUpdateThenAnOfflineStartShowsThePopup)
{
    UD::saveInt("TutorialID", 1);
    UD::saveString("ResManageVersion", "v1");
    writeFile("resource/csv/old.csv", "from the old set");
    serveVersion("v2", { "csv", "gone" });
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    startHub();
    ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr; }));

    mServer->stop();
    engine::Director::getInstance()->replaceScene(ResManage::createScene());
    frame();
    ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr || running()->getName() != "ResManage"; }, 3));
    EXPECT_NE(errorPopup(), nullptr) << "not into the game on a half-replaced tree";
    EXPECT_EQ(running()->getName(), "ResManage");
}

// A first run with nothing installed and nothing usable to install stops as a failed download
// would, and judges no login bonus from the answer.
TEST_F(ResServerUpdate, AFirstRunWithNothingToInstallShowsThePopup)
{
    const std::pair<const char*, std::string> answers[] = {
        { "not JSON", "{\"version\": [" },
        { "version empty", R"({"version":"","appver":"1","date":"5000","resource":["csv"]})" },
        { "no archives", R"({"version":"v2","appver":"1","date":"5000","resource":[]})" },
    };
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        serveAnswer(answer);
        UD::saveString("LoginBonusDate", "");
        engine::Director::getInstance()->replaceScene(ResManage::createScene());
        frame();
        ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr || running()->getName() != "ResManage"; }, 3));
        EXPECT_NE(errorPopup(), nullptr);
        advance(1.5);
        EXPECT_EQ(running()->getName(), "ResManage") << "no opening without a resource set";
        EXPECT_EQ(UD::loadString("ResManageVersion"), "");
        EXPECT_EQ(UD::loadString("LoginBonusDate"), "");
        EXPECT_FALSE(fs::exists(resource("csv/a.csv")));
    }
}

// Common is first made before anything is installed; the tables an update brings count at once.
TEST_F(ResServerUpdate, UpgradeValuesAreReadAgainAfterAnUpdate)
{
    Common::getInstance()->initialize();
    ASSERT_EQ(Common::getInstance()->mCoinLimit, 0);
    std::string defaults = "name,value\nstring,int\n";
    for (int row = 0; row < 9; ++row)
        defaults += "row" + std::to_string(row) + "," + std::to_string(100 + row) + "\n";
    serveVersion("v2", { "csv" });
    serveZip("csv", { { "csv/", "" }, { "csv/default.csv", defaults } });
    UD::saveInt("TutorialID", 1);
    startHub();
    ASSERT_TRUE(runUntil([] { return loadingText() == "完了しました"; }));
    const Common* common = Common::getInstance();
    EXPECT_EQ(common->mCoinLimit, 100);
    EXPECT_EQ(common->mFeverStandBy, 102);
    EXPECT_EQ(common->mFeverDuration, 103);
    EXPECT_EQ(common->mFeverCoinDropRate, 104);
    EXPECT_EQ(common->mItemDropRate, 108);
}

// Tables are kept once read: the set an update installs is what the next read sees, and a table
// the new set no longer has is gone.
TEST_F(ResServerUpdate, TablesReadBeforeAnUpdateAreReadAnewAfterIt)
{
    writeFile("resource/csv/text.csv", "id,text\nint,string\n1,old text\n");
    writeFile("resource/csv/rate.csv", "id,value\nint,float\n1,2.5\n");
    Common* common = Common::getInstance();
    ASSERT_EQ(common->getText(1), "old text");
    ASSERT_EQ(common->getCSV("rate").size(), 1u);

    serveVersion("v2", { "csv" });
    serveZip("csv", { { "csv/", "" }, { "csv/text.csv", "id,text\nint,string\n1,new text\n2,more\n" } });
    UD::saveString("ResManageVersion", "v1");
    UD::saveInt("TutorialID", 1);
    startHub();
    ASSERT_TRUE(runUntil([] { return loadingText() == "完了しました"; }));

    EXPECT_EQ(common->getText(1), "new text");
    EXPECT_EQ(common->getCSV("text").size(), 2u);
    EXPECT_TRUE(common->getCSV("rate").empty()) << "the old set's table went with its tree";
}

TEST_F(ResServerUpdate, ThePopupsCloseButtonRebuildsTheScreenAfterASecond)
{
    UD::saveInt("TutorialID", 1);
    serveAnswer(" \n"); // empty after trimming: the popup even with a set installed
    UD::saveString("ResManageVersion", "v1");
    engine::Scene* first = startHub();
    ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr; }));

    auto* close = errorPopup()->getChildren().back();
    tap(close);
    frame();
    EXPECT_EQ(errorPopup(), nullptr) << "the popup goes at once";
    EXPECT_EQ(running(), first);
    advance(0.9);
    EXPECT_EQ(running(), first);
    serveVersion("v1", {});
    ASSERT_TRUE(runUntil([&] { return running() != first; }, 0.5));
    EXPECT_EQ(running()->getName(), "ResManage");
    // The new screen asks again; this time the set is current and the start-up goes on.
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 3));
}

TEST_F(ResServerUpdate, OfflineWithASetGoesOnWithoutABonusAndWithoutOneShowsThePopup)
{
    UD::saveInt("TutorialID", 1);
    UD::saveString("LoginBonusDate", "1000");
    UD::saveInt("LoginBonusJudged", 87400);
    // No version.php: the server answers 404.
    UD::saveString("ResManageVersion", "v1");
    startHub();
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 3));
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 0);
    EXPECT_EQ(UD::loadString("ResManageVersion"), "v1");

    UD::saveString("ResManageVersion", "");
    mServer->stop(); // nobody answers at all
    engine::Director::getInstance()->replaceScene(ResManage::createScene());
    frame();
    ASSERT_TRUE(runUntil([] { return errorPopup() != nullptr; }));
    EXPECT_EQ(hub()->getChildByTag(ResManage::TAG_BOARD_BG), nullptr);
}

TEST_F(ResServerUpdate, ANewerAppBuildShowsThePromptAndChangesNothingElse)
{
    UD::saveInt("TutorialID", 1);
    UD::saveString("ResManageVersion", "v1");
    UD::saveString("LoginBonusDate", "1000");
    UD::saveInt("LoginBonusNum", 3);
    UD::saveBool("UpdateGoFlag", true);
    writeFile("resource/csv/kepcsv", "kept");
    serveVersion("v2", { "csv" }, "99999", "2");
    startHub();
    auto prompt = [] {
        ResServer* layer = updater();
        if (!layer)
            return false;
        return std::any_of(layer->getChildren().begin(), layer->getChildren().end(),
            [](engine::Node* n) { return dynamic_cast<AppUpdateLayer*>(n) != nullptr; });
    };
    ASSERT_TRUE(runUntil(prompt));
    EXPECT_FALSE(UD::loadBool("UpdateGoFlag"));
    EXPECT_EQ(UD::loadString("ResManageVersion"), "v1");
    EXPECT_EQ(UD::loadString("ResManageVersionNew"), "");
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "1000");
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 3);
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 0);
    EXPECT_TRUE(fs::exists(resource("csv/kepcsv")));
    advance(3);
    EXPECT_EQ(running()->getName(), "ResManage") << "the start-up waits on the prompt";

    // A numeric appver is no string: no prompt, the start-up goes on.
    serveAnswer(R"({"version":"v1","appver":2,"date":"1000","resource":[]})");
    engine::Director::getInstance()->replaceScene(ResManage::createScene());
    frame();
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 3));
}

TEST_F(ResServerUpdate, InvalidJsonOrNoVersionWithASetGoesOnWithTheInstalledSet)
{
    // An empty version would be stored as no set at all: it installs nothing either.
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    for (const char* answer : { "{not json", R"({"version":"","appver":"1","date":"1000","resource":["csv"]})" }) {
        SCOPED_TRACE(answer);
        UD::saveInt("TutorialID", 1);
        UD::saveString("ResManageVersion", "v1");
        writeFile("resource/csv/kepcsv", "kept");
        serveAnswer(answer);
        engine::Director::getInstance()->replaceScene(ResManage::createScene());
        frame();
        ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 3));
        EXPECT_EQ(UD::loadString("ResManageVersion"), "v1");
        EXPECT_TRUE(fs::exists(resource("csv/kepcsv")));
        EXPECT_FALSE(fs::exists(resource("csv/a.csv")));
    }
}

TEST_F(ResServerUpdate, AnAnswerAfterTheLayerIsGoneDoesNothing)
{
    serveVersion("v2", { "csv" });
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    // Enter without running a frame: the request is on its way when the screen goes.
    engine::Director::getInstance()->runWithScene(ResManage::createScene());
    engine::Director::getInstance()->mainLoop(0);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    advance(3);
    EXPECT_EQ(UD::loadString("EffectMode"), "") << "the answer was not judged";
    EXPECT_EQ(UD::loadString("ResManageVersionNew"), "");
    EXPECT_FALSE(fs::exists(resource("csv/a.csv")));
}

// A start judges its login bonus from the answer: the effect mode, the update flag and the
// bonus keys reach the file in one flush, so a kill leaves the judgement whole or not begun.
TEST_F(ResServerUpdate, WhatACurrentAnswerSetsLandsInOneFlush)
{
    UD::saveInt("TutorialID", 1);
    UD::saveString("ResManageVersion", "v1");
    UD::saveString("LoginBonusDate", "1000");
    UD::saveInt("LoginBonusNum", 4);
    UD::saveBool("UpdateGoFlag", true);
    engine::RefPtr<ResServer> layer(ResServer::create());
    auto* response = new engine::HttpResponse(nullptr);
    response->setSucceed(true);
    response->setResponseCode(200);
    const std::string body = R"({"version":"v1","appver":"1","date":"200000","resource":[]})";
    response->setResponseData(std::vector<char>(body.begin(), body.end()));

    testsupport::RenameWatch watch(writable(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    layer->onGetServerInfoComplete(nullptr, response);
    response->release();
    EXPECT_EQ(watch.take(), 1);

    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(UD::loadString("EffectMode"), "1");
    EXPECT_FALSE(UD::loadBool("UpdateGoFlag"));
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 0) << "more than a day since the last bonus";
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 200000);
}

TEST_F(ResServerUpdate, ADownloadThatOutlivesItsLayerWritesNothing)
{
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    UD::saveString("ResManageVersionNew", "v2");
    fs::create_directories(resource(""));
    ResServer* layer = ResServer::create();
    layer->retain();
    layer->dlResource("csv");
    layer->release(); // gone while the archive is on its way
    engine::AutoreleasePool::getInstance().clear();
    advance(1);
    EXPECT_FALSE(fs::exists(resource("csv/a.csv")));
    EXPECT_EQ(UD::loadString("ResManageVersion"), "");
}

TEST_F(ResServerUpdate, ProgressShowsThePercentAndATotalOfZeroShowsNothing)
{
    ResServer* layer = ResServer::create();
    ASSERT_NE(layer, nullptr);
    auto* meter = layer->getChildByName("tagLoadingMeter");
    auto* percent = layer->getChildByName<engine::Label*>("tagLoadingProgressText");

    layer->onProgress(200, 84, "u", "csv");
    EXPECT_EQ(layer->getProgressValue(), 42);
    EXPECT_FLOAT_EQ(meter->getScaleX(), 0.42f);
    EXPECT_EQ(percent->getString(), "42%");

    layer->onProgress(0, 500, "u", "csv");
    EXPECT_EQ(layer->getProgressValue(), 42) << "no total: the meter stays";
    EXPECT_FLOAT_EQ(meter->getScaleX(), 0.42f);

    layer->onProgress(100, 250, "u", "csv");
    EXPECT_EQ(layer->getProgressValue(), 100) << "more than announced stays at 100";
}

} // namespace
