// A new player's road over the real program: a fresh install against the dev server, the
// tutorial, stage 1 won by auto play with the first party, a gacha draw, the sale of the drawn
// character, a level-up, a swap, a mission claimed, a diamond pack bought, an arena battle, and
// a restart of the program itself on the next server day with its login bonus. After each step
// every currency is checked against what the step must cost or pay. Each step keeps a
// screenshot; together they make the road's contact sheet.
#include "NewPlayerScenario.h"

#include "window/ChildProcess.h"

#include "home/EventLayer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

struct Purse {
    int coin;
    int diamond;
    int crystal;
};

std::ostream& operator<<(std::ostream& os, const Purse& p)
{
    return os << "coin " << p.coin << ", diamond " << p.diamond << ", crystal " << p.crystal;
}

bool operator==(const Purse& a, const Purse& b)
{
    return a.coin == b.coin && a.diamond == b.diamond && a.crystal == b.crystal;
}

// Columns of the per-character level tables.
constexpr int kLevelUpCoinColumn = 4;
constexpr int kSellCoinColumn = 5;
const std::string kMenu = "MainSub[0]/formationLayer/menu";
// Columns of "shop_kakin", and the desktop store's answer for a bought pack.
constexpr int kPackDiamondColumn = 1;
constexpr int kPackCrystalColumn = 5;
constexpr int kStoreBought = 1;

class PlayerRoad : public NewPlayerScenario {
protected:
    // Home's formation command: the formation screen with its footer menu.
    bool openFormationFromHome()
    {
        // The gacha's way home is its footer's back button.
        if (!findAll("Gacha").empty())
            tap(pathOf(findAll("Gacha").front()) + "/footer/back");
        if (!waitForScene("Main", 3) || !waitFor([&] { return !engine::Director::getInstance()->isInTransition(); }, 3))
            return false;
        while (closeGuide()) {
        }
        engine::Node* change = named("changeButton");
        if (!change || !tap(pathOf(change)))
            return false;
        return waitFor(
            [&] {
                closeGuide();
                return !engine::Director::getInstance()->isInTransition() && tryFind(kMenu + "/footer/saleButton");
            },
            3);
    }
    // The path of a character's cell in a grid of character rows, or "".
    std::string gridCellPath(const std::string& gridPath, int userCharaId, const std::string& cell = "chara") const
    {
        auto* grid = dynamic_cast<engine::ui::ListView*>(tryFind(gridPath));
        for (engine::ui::Widget* row : grid ? grid->getItems() : std::vector<engine::ui::Widget*> {})
            if (engine::Node* found = row->getChildByName(cell + std::to_string(userCharaId)))
                return pathOf(found);
        return "";
    }

    Purse purse() const { return { coins(), diamonds(), crystals() }; }
    int table(const std::string& name, int row, int column) const
    {
        return Common::getInstance()->cellInt(Common::getInstance()->getCSV(name), row, column);
    }
    int ownedCharacters() const
    {
        return static_cast<int>(WXSqlite::getInstance()->selectData("id", "user_character", "id > 0").size());
    }

    // A setting as the restarted program saved it ("" when it has none).
    std::string savedSetting(const std::string& key) const
    {
        std::ifstream in(writablePath() + "UserDefault.xml");
        std::stringstream text;
        text << in.rdbuf();
        const std::string doc = text.str();
        const std::string entry = "key=\"" + key + "\" value=\"";
        const std::size_t at = doc.find(entry);
        if (at == std::string::npos)
            return "";
        const std::size_t from = at + entry.size();
        return doc.substr(from, doc.find('"', from) - from);
    }

    // A server root like the sample's whose version answer names the next day.
    std::string nextDayRoot()
    {
        const std::string root = writablePath().substr(0, writablePath().size() - 1) + "-nextday/";
        std::filesystem::create_directories(root);
        for (const auto& entry : std::filesystem::directory_iterator(sampleDir()))
            if (entry.path().filename() != "version.json")
                std::filesystem::create_directory_symlink(entry.path(), root + entry.path().filename().string());
        std::ifstream in(sampleDir() + "/version.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string doc = text.str();
        const std::size_t key = doc.find("\"date\"");
        const std::size_t open = doc.find('"', doc.find(':', key) + 1);
        const std::size_t close = doc.find('"', open + 1);
        const long long day = std::stoll(doc.substr(open + 1, close - open - 1));
        doc.replace(open + 1, close - open - 1, std::to_string(day + 86400));
        std::ofstream(root + "version.json") << doc;
        mNextDayRoot = root;
        return root;
    }

    void TearDown() override
    {
        mProgram.stop();
        NewPlayerScenario::TearDown();
        if (!mNextDayRoot.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(mNextDayRoot, ignored);
        }
    }

    std::string mNextDayRoot;
    ChildProcess mProgram;
};

TEST_F(PlayerRoad, FromAFreshInstallToTheNextDaysBonusEveryCurrencyAsEachStepSays)
{
    // The tutorial: the campaign pays 10 diamonds and the winning box 20 more, the first launch
    // 100 coins.
    std::filesystem::remove_all(buildDir() + "/test-artefacts/scenario/PlayerRoad."
        + ::testing::UnitTest::GetInstance()->current_test_info()->name()); // pictures of an earlier run
    reachOpening();
    if (HasFatalFailure())
        return;
    const Purse start = purse();
    playOpening();
    if (HasFatalFailure())
        return;
    constexpr int kBoxTapped = 3;
    const Purse afterTutorial = purse();
    EXPECT_EQ(afterTutorial,
        (Purse { start.coin + 100, start.diamond + 10 + (kBoxTapped == EventLayer::WINNING_BOX ? 20 : 0), start.crystal }))
        << "after the tutorial";
    ASSERT_EQ(ownedCharacters(), 4);

    // Stage 1 by auto play with that party: the first-clear bonus in diamonds, every coin the
    // battle gained counted by the coin mission, no continue.
    const int coinMission = value("progress", "mission", "id = 2");
    ASSERT_TRUE(enterNewestStage());
    switchAutoOn();
    if (HasFatalFailure())
        return;
    advance(2);
    shot("04-stage1");
    const StageResult stage = watchStage();
    shot("05-stage1-end");
    EXPECT_FALSE(stage.continueOffered);
    ASSERT_TRUE(stage.won) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 15)) << dumpTree();
    advance(1.1);
    shot("06-home-after-stage1");
    const int bonus = table("shop_kakin", 0, 1);
    const int gained = value("progress", "mission", "id = 2") - coinMission;
    EXPECT_GT(gained, 0) << "the ordinary waves drop coins";
    const Purse afterStage = purse();
    EXPECT_EQ(afterStage, (Purse { afterTutorial.coin + gained, afterTutorial.diamond + bonus, afterTutorial.crystal }))
        << "after stage 1";

    // A gacha draw of the normal kind costs 10 diamonds and brings one character.
    while (closeGuide()) {
    }
    ASSERT_TRUE(waitFor([&] { return named("gachaTab") && isPressable(pathOf(named("gachaTab"))); }, 3)) << dumpTree();
    tap(pathOf(named("gachaTab")));
    ASSERT_TRUE(waitFor([&] { return !findAll("Gacha").empty() && !engine::Director::getInstance()->isInTransition(); },
        3))
        << dumpTree();
    while (closeGuide()) {
    }
    const std::string draw = pathOf(findAll("Gacha").front()) + "/drawButton";
    ASSERT_TRUE(waitFor([&] { return isPressable(draw); }, 3)) << dumpTree();
    shot("07-gacha");
    const int ownedBeforeDraw = ownedCharacters();
    ASSERT_TRUE(tap(draw));
    ASSERT_TRUE(waitFor([&] { return !findAll("GachaAnimationLayer").empty(); }, 2)) << dumpTree();
    EXPECT_EQ(purse(), (Purse { afterStage.coin, afterStage.diamond - 10, afterStage.crystal })) << "after the draw";
    EXPECT_EQ(ownedCharacters(), ownedBeforeDraw + 1);
    ASSERT_TRUE(presentation::watchToPanel(*this, pathOf(findAll("GachaAnimationLayer").front())));
    shot("08-gacha-draw");
    const int drawn = WXSqlite::getInstance()->selectMax("id", "user_character");
    presentation::touchScreen(*this);
    ASSERT_TRUE(waitFor([&] { return findAll("GachaAnimationLayer").empty(); }, 3)) << dumpTree();

    // A sale of the drawn character pays its level's sale price.
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    const auto drawnRow = WXSqlite::getInstance()->selectData("chara_id, level", "user_character",
        "id = " + std::to_string(drawn));
    ASSERT_EQ(drawnRow.size(), 1u);
    const int salePrice = table("chara/chara_" + std::to_string(drawnRow[0].at("chara_id")),
        drawnRow[0].at("level") - 1, kSellCoinColumn);
    const Purse beforeSale = purse();
    ASSERT_TRUE(tap(kMenu + "/footer/saleButton"));
    ASSERT_TRUE(waitFor([&] { return !gridCellPath(kMenu + "/saleLayer/SalelistView", drawn).empty(); }, 2))
        << dumpTree();
    ASSERT_TRUE(tap(gridCellPath(kMenu + "/saleLayer/SalelistView", drawn)));
    advance(0.2);
    shot("09-sale");
    ASSERT_TRUE(tap(kMenu + "/saleLayer/footer/sellButton"));
    advance(0.2);
    EXPECT_EQ(purse(), (Purse { beforeSale.coin + salePrice, beforeSale.diamond, beforeSale.crystal })) << "after the sale";
    EXPECT_EQ(ownedCharacters(), ownedBeforeDraw);

    // A level-up of the cheapest member costs its level's price in coins.
    ASSERT_TRUE(tap(kMenu + "/saleLayer/footer/backButton"));
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    int member = 0, memberPrice = 0, memberLevel = 0;
    for (auto& row : WXSqlite::getInstance()->selectData("id, chara_id, level", "user_character", "deck_number > 0")) {
        const int price = table("chara/chara_" + std::to_string(row["chara_id"]), row["level"] - 1, kLevelUpCoinColumn);
        if (member == 0 || price < memberPrice) {
            member = row["id"];
            memberPrice = price;
            memberLevel = row["level"];
        }
    }
    const Purse beforeLevelUp = purse();
    ASSERT_LE(memberPrice, beforeLevelUp.coin) << "the road's coins pay for a level";
    ASSERT_TRUE(tap(kMenu + "/footer/buildupButton"));
    ASSERT_TRUE(waitFor([&] { return !gridCellPath(kMenu + "/buildupLayer/BuilduplistView", member).empty(); }, 2))
        << dumpTree();
    ASSERT_TRUE(tap(gridCellPath(kMenu + "/buildupLayer/BuilduplistView", member)));
    advance(0.2);
    ASSERT_TRUE(tap(kMenu + "/buildupLayer/frameBuildup/levelUpButton"));
    advance(0.2);
    shot("10-level-up");
    EXPECT_EQ(purse(), (Purse { beforeLevelUp.coin - memberPrice, beforeLevelUp.diamond, beforeLevelUp.crystal }))
        << "after the level-up";
    EXPECT_EQ(value("level", "user_character", "id = " + std::to_string(member)), memberLevel + 1);
    ASSERT_TRUE(tap(kMenu + "/buildupLayer/footer/backButton"));
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // A swap: the second member leaves the party for a character outside it, in its place;
    // nothing is paid.
    const auto outside = WXSqlite::getInstance()->selectData("id", "user_character", "deck_number = 0");
    ASSERT_FALSE(outside.empty()) << "the stage's drops stand outside the party";
    const int candidate = outside[0].at("id");
    const auto second = WXSqlite::getInstance()->selectData("id", "user_character", "deck_number = 2");
    ASSERT_EQ(second.size(), 1u);
    const int leaving = second[0].at("id");
    const Purse beforeSwap = purse();
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    const std::string formationList = "MainSub[0]/formationLayer/LayerColor[0]/list/ClippingNode[0]/Node[0]/";
    ASSERT_TRUE(tap(formationList + "member" + std::to_string(leaving) + "/swapButton"));
    ASSERT_TRUE(waitFor([&] { return !gridCellPath("MainSub[0]/SwapLayer[0]/swaplistView", candidate, "candidate").empty(); }, 2))
        << dumpTree();
    while (closeGuide()) {
    }
    ASSERT_TRUE(tap(gridCellPath("MainSub[0]/SwapLayer[0]/swaplistView", candidate, "candidate")));
    advance(0.2);
    shot("11-swap");
    ASSERT_TRUE(tap("MainSub[0]/SwapLayer[0]/footer/swapButton"));
    ASSERT_TRUE(waitFor([&] { return findAll("SwapLayer").empty(); }, 3)) << dumpTree();
    EXPECT_EQ(value("deck_number", "user_character", "id = " + std::to_string(candidate)), 2);
    EXPECT_EQ(value("deck_number", "user_character", "id = " + std::to_string(leaving)), 0);
    EXPECT_EQ(purse(), beforeSwap) << "after the swap";
    ASSERT_TRUE(tap("MainSub[0]/formationLayer/LayerColor[0]/footer/backButton"));
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // A mission claimed pays its level's diamonds.
    while (closeGuide()) {
    }
    ASSERT_TRUE(waitFor([&] { return named("missionButton") && isPressable(pathOf(named("missionButton"))); }, 3))
        << dumpTree();
    tap(pathOf(named("missionButton")));
    ASSERT_TRUE(waitFor([&] { return sceneName() == "Mission" && !engine::Director::getInstance()->isInTransition(); }, 3))
        << dumpTree();
    auto* missions = dynamic_cast<engine::ui::ListView*>(named("missionListView"));
    ASSERT_NE(missions, nullptr) << dumpTree();
    const Common::Table master = Common::getInstance()->getCSV("mission_master");
    int claimed = 0, claimedLevel = 0, reward = 0;
    std::string claimPath;
    for (int row = 0; row < static_cast<int>(master.size()) && claimPath.empty(); ++row) {
        const int id = Common::getInstance()->cellInt(master, row, 0);
        const int level = value("level", "mission", "id = " + std::to_string(id));
        const std::string levels = "mission/mission_" + std::to_string(id);
        if (value("progress", "mission", "id = " + std::to_string(id)) < table(levels, level - 1, 1))
            continue;
        const std::string path = pathOf(missions->getItem(static_cast<std::size_t>(row))) + "/claim";
        if (!isPressable(path))
            continue;
        claimPath = path;
        claimed = id;
        claimedLevel = level;
        reward = table(levels, level - 1, 2);
    }
    ASSERT_FALSE(claimPath.empty()) << "the road so far completes a mission level\n" << dumpTree();
    shot("12-missions");
    const Purse beforeClaim = purse();
    ASSERT_TRUE(tap(claimPath));
    advance(0.2);
    EXPECT_EQ(purse(), (Purse { beforeClaim.coin, beforeClaim.diamond + reward, beforeClaim.crystal }))
        << "after claiming mission " << claimed;
    EXPECT_EQ(value("level", "mission", "id = " + std::to_string(claimed)), claimedLevel + 1);
    ASSERT_TRUE(named("backButton") && tap(pathOf(named("backButton")))) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // A diamond pack bought in the shop: its diamonds and its crystal present, once; closing
    // the result popup buys nothing more.
    advance(1.1);
    while (closeGuide()) {
    }
    ASSERT_TRUE(named("othersTab") && tap(pathOf(named("othersTab")))) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return sceneName() == "Others" && !engine::Director::getInstance()->isInTransition(); }, 3))
        << dumpTree();
    engine::Node* diamondShop = named("row0");
    ASSERT_NE(diamondShop, nullptr) << dumpTree();
    // Beside the row's texts, where a finger presses the row.
    const engine::Vec2 rowAt = diamondShop->convertToWorldSpace(
        engine::Vec2(diamondShop->getContentSize().width * 0.9f, diamondShop->getContentSize().height * 0.5f));
    tapAt(rowAt.x, rowAt.y);
    ASSERT_TRUE(waitFor([&] { return !findAll("ShopLayer").empty(); }, 2)) << dumpTree();
    const std::string shop = pathOf(findAll("ShopLayer").front());
    auto* packs = dynamic_cast<engine::ui::ListView*>(tryFind(shop + "/shopLayerListView"));
    ASSERT_NE(packs, nullptr) << dumpTree();
    engine::Node* firstPack = packs->getInnerContainer()->getChildByName("shopList1");
    ASSERT_NE(firstPack, nullptr) << dumpTree();
    const Common::Table kakin = Common::getInstance()->getCSV("shop_kakin");
    const int packDiamonds = Common::getInstance()->cellInt(kakin, 0, kPackDiamondColumn);
    const int packCrystals = Common::getInstance()->cellInt(kakin, 0, kPackCrystalColumn);
    const Purse beforePack = purse();
    shot("13-shop");
    ASSERT_TRUE(tap(pathOf(firstPack) + "/buyButton"));
    // The desktop store answers on a thread of its own, in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (hosttest::callHost<int>("getPurchaseState", "()I") != kStoreBought && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitFor([&] { return tryFind(shop + "/resManagePopup/close") != nullptr; }, 3)) << dumpTree();
    shot("14-pack-bought");
    const Purse bought { beforePack.coin, beforePack.diamond + packDiamonds, beforePack.crystal + packCrystals };
    EXPECT_EQ(purse(), bought) << "after the pack";
    ASSERT_TRUE(tap(shop + "/resManagePopup/close"));
    advance(1.0);
    EXPECT_EQ(purse(), bought) << "after closing the result popup";
    EXPECT_EQ(hosttest::callHost<int>("getPurchaseState", "()I"), kStoreBought);
    ASSERT_TRUE(tap(shop + "/LayerColor[0]/footerBG/back"));
    ASSERT_TRUE(waitFor([&] { return findAll("ShopLayer").empty(); }, 2)) << dumpTree();
    ASSERT_TRUE(named("backButton") && tap(pathOf(named("backButton")))) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // An arena battle, fought by auto play, costs one ticket; whatever it ends in, the coins
    // follow what the coin mission counted and no diamond goes.
    advance(1.1);
    while (closeGuide()) {
    }
    ASSERT_TRUE(tap("Main[0]/arenaButton"));
    const std::string arenaBattle = "Arena[0]/battleButtonsLayer/normalBattleButton";
    ASSERT_TRUE(waitFor(
        [&] {
            closeGuide();
            return sceneName() == "Arena" && !engine::Director::getInstance()->isInTransition() && isPressable(arenaBattle);
        },
        10))
        << dumpTree();
    shot("15-arena");
    const Purse beforeArena = purse();
    const int tickets = value("stamina", "user_parameter");
    const int arenaCoins = value("progress", "mission", "id = 2");
    ASSERT_TRUE(tap(arenaBattle));
    ASSERT_TRUE(waitForScene("Fight", 3)) << dumpTree();
    EXPECT_EQ(value("stamina", "user_parameter"), tickets - 1) << "one ticket";
    ASSERT_TRUE(UD::loadBool("PuzzleAutoMode"));
    const StageResult arena = watchStage();
    ASSERT_TRUE(arena.ended || arena.continueOffered) << dumpTree();
    shot("16-arena-end");
    if (arena.continueOffered || tryFind("Fight[0]/#" + std::to_string(Fight::TAG_CONTINUE))) {
        ASSERT_TRUE(tap("Fight[0]/#" + std::to_string(Fight::TAG_CONTINUE) + "/frame/no"));
    }
    ASSERT_TRUE(waitFor([&] { return sceneName() == "Arena" && !engine::Director::getInstance()->isInTransition(); }, 15))
        << dumpTree();
    EXPECT_EQ(purse(),
        (Purse { beforeArena.coin + value("progress", "mission", "id = 2") - arenaCoins, beforeArena.diamond,
            beforeArena.crystal }))
        << "after the arena battle";
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();
    const Purse beforeRestart = purse();

    // A restart of the program itself on the next server day: the login bonus board, its
    // claim paying the next day's reward of the "loginbonus" table, and home.
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    const int dayBefore = UD::loadInt("LoginBonusNum");
    testsupport::TestServer nextDay(nextDayRoot(), testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py", {});
    ASSERT_GT(nextDay.port(), 0);
    const std::string base = nextDay.url("");
    const std::string config = writablePath() + "config-nextday.json";
    std::ofstream(config) << "{\"resource_server\": \"" << base << "/\", \"terms_server\": \"" << base
                          << "\", \"ad_server\": \"" << base << "\", \"ranking_server\": \"" << base << "\"}";
    const std::string artefacts = buildDir() + "/test-artefacts/scenario/PlayerRoad."
        + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string script = writablePath() + "restart.script";
    std::ofstream(script) << "wait 8\nscreenshot " << artefacts << "/17-restart-bonus.png\n"
                          << "tap-node ResManage[0]/btnClaim\nwait 4\nscreenshot " << artefacts
                          << "/18-home-next-day.png\n";
    ASSERT_TRUE(mProgram.start({ BRIGHTMOOR_PROGRAM, "--headless", "--writable", writablePath(), "--config", config,
                                   "--script", script },
        ChildProcess::environment({ "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" }), true));
    const int status = mProgram.waitForExit(120);
    const std::string& out = mProgram.output();
    ASSERT_EQ(status, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("scene: Main"), std::string::npos) << "home after the claim";
    const int day = std::atoi(savedSetting("LoginBonusNum").c_str());
    EXPECT_EQ(day, dayBefore + 1) << "the next day's bonus";
    const Common::Table bonusRows = Common::getInstance()->getCSV("loginbonus");
    ASSERT_GE(day, 1);
    ASSERT_LE(day, static_cast<int>(bonusRows.size()));
    const int kind = Common::getInstance()->cellInt(bonusRows, day - 1, 1);
    const int amount = Common::getInstance()->cellInt(bonusRows, day - 1, 2);
    EXPECT_EQ(purse(),
        (Purse { beforeRestart.coin + (kind == 1 ? amount : 0), beforeRestart.diamond + (kind == 2 ? amount : 0),
            beforeRestart.crystal + (kind == 3 ? amount : 0) }))
        << "after the next day's bonus";
#endif
}

} // namespace
