// Each player action that spends or grants, performed by a scripted player in the real program,
// which is killed just before and just after every commit of saved state during the action;
// the next start on the killed folder shows the state before the action or after it, nothing
// between, and nothing paid twice. Every run draws from one seed, so a battle plays the same way
// each time and its n-th commit is the same one in every run.
#include "CommitKill.h"

#include "support/HttpGet.h"
#include "support/TestServer.h"

#include "Common.h"
#include "arena/rules/ArenaPeriod.h"

#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

using State = std::map<std::string, long long>;

std::string buildDir()
{
    const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
    return std::filesystem::path(package && *package ? package : "package").parent_path().string();
}

std::string describe(const State& state)
{
    std::ostringstream out;
    for (const auto& [key, value] : state)
        out << key << "=" << value << " ";
    return out.str();
}

long long userParameter(const char* column)
{
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    return rows.empty() || !rows[0].count(column) ? -1 : rows[0][column];
}

void setUserParameter(const std::string& set)
{
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", set, "id = 1"));
}

long long missionProgress(int id)
{
    auto rows = WXSqlite::getInstance()->selectData("progress", "mission", "id = " + std::to_string(id));
    return rows.empty() || !rows[0].count("progress") ? -1 : rows[0]["progress"];
}

// The port of the suite's server, which also keeps the ranking boards.
int gServerPort = 0;

bool serverTakes(const std::string& path)
{
    return testsupport::httpGet(gServerPort, path).find(" 200 ") != std::string::npos;
}

// The start of the weekly arena period before the one running now, by the real clock the
// program reads.
long long previousWeek()
{
    return ArenaPeriod::startOf(2, std::time(nullptr)) - ArenaPeriod::length(2);
}

// A start reaches the home screen in this time, its version check and fades done.
const char* const kStart = "wait 6";
const std::string kMissions = "Mission[0]/missionListView/ClippingNode[0]/Node[0]/";
const std::string kMix = "TownScene[0]/MixLayer[0]/";
constexpr int kMaterials = 12;
constexpr long kLongAgo
    = 1000000; // seconds: longer than any building's cycle // m_1 ... m_12 are enough for any building's next level
const std::string kGrid = "TableView/ClippingNode[0]/Node[0]/FourColumnTableViewCell[0]/Node[0]/";

struct ActionRow {
    const char* name;
    std::function<void()> prepare; // on the home folder, before the action's run
    // From the start to where the action is one press away, or to a moment in its battle; the
    // commits are counted from its end.
    std::vector<std::string> road;
    std::vector<std::string> action;
    std::function<State()> state;
    // Whether the next start offers the action again (read like the state); the test then takes
    // it again and the state after it must be the one of a single action. Null: never.
    std::function<bool()> offeredAgain = nullptr;
    // The state one action leaves, from the state before it; null where the row does not say.
    std::function<State(const State&)> afterOf = nullptr;
    // The road itself saves what the state reads (a PVP battle's start books the loss): the state
    // before the action is then the one a run of the road alone leaves.
    bool roadSaves = false;
    // For an action inside a battle: what else the run leaves (coins, drops), read like the state.
    // The whole run is played twice and must leave it the same, or a kill at the n-th commit
    // would not land where the whole run counted it.
    std::function<State()> repeats = nullptr;
};

void PrintTo(const ActionRow& row, std::ostream* os)
{
    *os << row.name;
}

int firstClearBonus()
{
    const Common::Table shop = Common::getInstance()->getCSV("shop_kakin");
    return shop.empty() ? -1 : Common::getInstance()->cellInt(shop, 0, 1);
}

// What a first clear adds to the state before it: the bonus, the next stage and mission 7.
State firstClearAfter(State after)
{
    after["diamond"] += firstClearBonus();
    after["stageId"] += 1;
    after["nextStage"] = 1;
    after["mission7"] += 1;
    return after;
}

State pvpRecord()
{
    auto rows = WXSqlite::getInstance()->selectData("point, win, lose", "arena_pvp", "id = 1");
    if (rows.empty())
        return State { { "point", -1 } };
    return State { { "point", rows[0]["point"] }, { "win", rows[0]["win"] }, { "lose", rows[0]["lose"] } };
}

// The coins, characters, items and mission counts a battle's kills and drops leave.
State battleMarks()
{
    auto* db = WXSqlite::getInstance();
    State marks { { "coin", userParameter("coin") },
        { "characters", static_cast<long long>(db->selectData("id", "user_character", "1").size()) },
        { "items", static_cast<long long>(db->selectData("id", "item", "1").size()) } };
    for (int id = 1; id <= 7; ++id)
        marks["mission" + std::to_string(id)] = missionProgress(id);
    return marks;
}

// A party of level-30 members that wins the first stage and a weak PVP opponent by auto play.
void strongParty()
{
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_character", "level = 30", "deck_number > 0"));
    UD::saveBool("PuzzleAutoMode", true);
}

const ActionRow kRows[] = {
    { "MissionClaim", [] {},
        { kStart, "tap-node Main[0]/missionButton", "wait 1.5", "drag 320 400 320 900 0.5", "wait 2" },
        { "tap-node " + kMissions + "Layout[5]/claim", "wait 1" },
        [] {
            auto rows = WXSqlite::getInstance()->selectData("level", "mission", "id = 6");
            return State { { "diamond", userParameter("diamond") },
                { "mission6", rows.empty() ? -1 : rows[0]["level"] } };
        } },
    { "TicketRecovery",
        [] {
            setUserParameter(
                "stamina = 1, stamina_consumed_time = " + std::to_string(std::time(nullptr) - 100) + ", diamond = 5");
        },
        { kStart, "tap-node Main[0]/arenaButton", "wait 3", "tap-node Arena[0]/staminaLayer/plusButton", "wait 0.5" },
        { "tap-node Arena[0]/staminaConfirmationPopup/frame/yesButton", "wait 1" },
        [] {
            return State { { "diamond", userParameter("diamond") }, { "stamina", userParameter("stamina") } };
        } },
    { "TownBuildingPurchase",
        [] {
            setUserParameter("coin = 1000");
            UD::saveBool("help_1", true);
            UD::saveBool("help_2_1", true);
        },
        { kStart, "tap-node Main[0]/townTab", "wait 4", "tap-node TownScene[0]/Footer/ShopButton", "wait 1" },
        { "tap-node "
          "TownScene[0]/ShopTownLayer[0]/Content/TableView/ClippingNode[0]/Node[0]/ShopTableViewCell[4]/Node[0]/"
          "ActionButton",
            "wait 1" },
        [] {
            return State { { "coin", userParameter("coin") }, { "bought", UD::loadBool("building_4_bought") ? 1 : 0 },
                { "level", UD::loadInt("building_4_level") } };
        } },
    // Item 3 is m_3 and m_4 by method 4, for 400 coins; the grid holds m_3 and m_4 only.
    { "TownMix",
        [] {
            setUserParameter("coin = 400");
            UD::saveBool("help_1", true);
            UD::saveBool("help_4", true);
            UD::saveInt("material_m_3_number", 1);
            UD::saveInt("material_m_4_number", 1);
        },
        { kStart, "tap-node Main[0]/townTab", "wait 4", "tap-node TownScene[0]/Footer/MixButton", "wait 1",
            "tap-node " + kMix
                + "Content/TableView/ClippingNode[0]/Node[0]/MixTableViewCell[3]/Node[0]/LockedNode/ActionButton",
            "wait 0.5", "tap-node " + kMix + "StepOne/Node[0]/" + kGrid + "Node1/MaterialButton",
            "tap-node " + kMix + "StepOne/Node[0]/" + kGrid + "Node2/MaterialButton", "wait 0.2",
            "tap-node " + kMix + "StepOne/Node[0]/NextStepButton", "wait 0.5",
            "tap-node " + kMix + "StepTwo/Node[0]/MethodButton4", "wait 0.2" },
        { "tap-node " + kMix + "StepTwo/Node[0]/NextStepButton", "wait 2" },
        [] {
            return State { { "coin", userParameter("coin") }, { "m_3", UD::loadInt("material_m_3_number") },
                { "m_4", UD::loadInt("material_m_4_number") }, { "i_3", UD::loadInt("item_i_3_number") },
                { "made", UD::loadBool("made_item_i_3") ? 1 : 0 } };
        } },
    // Building 49 stands at (215, 750) once the town has settled; enough of everything for level 2.
    { "TownLevelUp",
        [] {
            setUserParameter("coin = 100000");
            UD::saveBool("help_1", true);
            UD::saveBool("building_49_bought", true);
            UD::saveInt("building_49_level", 1);
            UD::saveString("building_49_time", std::to_string(std::time(nullptr)));
            UD::saveInt("wood", 1000);
            for (int m = 1; m <= kMaterials; ++m)
                UD::saveInt(("material_m_" + std::to_string(m) + "_number").c_str(), 10);
        },
        { kStart, "tap-node Main[0]/townTab", "wait 5", "tap 215 750", "wait 0.5",
            "tap-node TownScene[0]/BuildingDetailPop/Node[0]/LevelUpButton", "wait 0.5" },
        { "tap-node TownScene[0]/LevelUpLayer[0]/Node[0]/LevelUpButton", "wait 1" },
        [] {
            long long materials = 0;
            for (int m = 1; m <= kMaterials; ++m)
                materials += UD::loadInt(("material_m_" + std::to_string(m) + "_number").c_str());
            return State { { "coin", userParameter("coin") }, { "level", UD::loadInt("building_49_level") },
                { "wood", UD::loadInt("wood") }, { "materials", materials } };
        } },
    // Two of m_3 in the town's store, sold one at a time: the piece goes and its price comes.
    { "TownItemSale",
        [] {
            setUserParameter("coin = 1000");
            UD::saveBool("help_1", true);
            UD::saveBool("help_3", true);
            UD::saveInt("material_m_3_number", 2);
        },
        { kStart, "tap-node Main[0]/townTab", "wait 4", "tap-node TownScene[0]/Footer/ItemButton", "wait 1" },
        { "tap-node TownScene[0]/ItemLayer[0]/Content/TableView/ClippingNode[0]/Node[0]/ItemTableViewCell[1]/Node[0]/"
          "ActionButton",
            "wait 1" },
        [] {
            return State { { "coin", userParameter("coin") }, { "m_3", UD::loadInt("material_m_3_number") },
                { "coinMission", missionProgress(2) } };
        } },
    // Building 49 at (215, 750), its cycle long over: one tap harvests it and starts the next.
    { "TownHarvest",
        [] {
            setUserParameter("coin = 1000");
            UD::saveBool("help_1", true);
            UD::saveBool("building_49_bought", true);
            UD::saveInt("building_49_level", 1);
            UD::saveString("building_49_time", std::to_string(std::time(nullptr) - kLongAgo));
            UD::saveInt("wood", 100);
        },
        { kStart, "tap-node Main[0]/townTab", "wait 5" }, { "tap 215 750", "wait 1" },
        [] {
            const long long since = std::atoll(UD::loadString("building_49_time").c_str());
            // Building 49 brings material 1 or 2 at every harvest.
            return State { { "coin", userParameter("coin") }, { "wood", UD::loadInt("wood") },
                { "material", UD::loadInt("material_m_1_number") + UD::loadInt("material_m_2_number") },
                { "newCycle", since > std::time(nullptr) - kLongAgo / 2 ? 1 : 0 },
                { "coinMission", missionProgress(2) } };
        } },
    // Last week's 40 rounds held by the server and the row left in that week: the result popup
    // comes with the arena, and its claim pays the reward once.
    { "ArenaPeriodReward",
        [] {
            const long long when = previousWeek() + 60;
            const std::string uid = Common::getInstance()->urlEncode(Common::getInstance()->getUUID());
            ASSERT_TRUE(serverTakes("/ranking/control?now=" + std::to_string(when)));
            EXPECT_TRUE(serverTakes("/cgi-bin/sp_btl/add.cgi?u=" + uid + "&a=brask&c=40&t=" + std::to_string(when)));
            ASSERT_TRUE(serverTakes("/ranking/control?now="));
            setUserParameter("coin = 1000, diamond = 5, crystal = 5");
            ASSERT_TRUE(WXSqlite::getInstance()->updateData(
                "arena", "round = 40, start_time = " + std::to_string(previousWeek()), "id = 1"));
        },
        { kStart, "tap-node Main[0]/arenaButton", "wait 3" },
        { "tap-node Arena[0]/rankingResultLayer/claimButton", "wait 1" },
        [] {
            auto paid = WXSqlite::getInstance()->selectData(
                "period", "arena_reward_paid", "kind = 2 AND period = " + std::to_string(previousWeek()));
            return State { { "coin", userParameter("coin") }, { "diamond", userParameter("diamond") },
                { "crystal", userParameter("crystal") }, { "paidMark", static_cast<long long>(paid.size()) } };
        },
        // The week not reset yet: the popup comes again, and its claim must not pay twice.
        [] {
            auto rows = WXSqlite::getInstance()->selectData("start_time", "arena", "id = 1");
            return !rows.empty() && rows[0]["start_time"] == previousWeek();
        } },
    // The first stage, not cleared yet, fought from its start by auto play: its first clear
    // (the next stage's row, stage_id, mission 7 and the diamonds) lands whole, once.
    { .name = "StageFirstClear",
        .prepare = strongParty,
        .road = { kStart },
        .action = { "tap-node Main[0]/nextStageButton", "wait 75" },
        .state =
            [] {
                auto next = WXSqlite::getInstance()->selectData("id", "stage_normal", "id = 2");
                return State { { "diamond", userParameter("diamond") }, { "stageId", userParameter("stage_id") },
                    { "nextStage", static_cast<long long>(next.size()) }, { "mission7", missionProgress(7) } };
            },
        .offeredAgain = [] { return userParameter("stage_id") == 1; },
        .afterOf = firstClearAfter,
        .repeats = battleMarks },
    // The first special stage, chosen from the stage select and not cleared yet: its first clear
    // adds the clear flag to the same transaction. Choosing it writes its row and the stage
    // before the battle, in the state before. Its battle lasts about 125 s; the kills start 100 s
    // in, which the seed makes the same moment in every run.
    { .name = "SpecialStageFirstClear",
        .prepare = strongParty,
        .road = { kStart, "tap-node Main[0]/stageTab", "wait 1.5", "tap-node Stage[0]/footerBG/specialTab", "wait 0.5",
            "tap-node Stage[0]/stageList/ClippingNode[0]/Node[0]/Layout[0]/rowButton", "wait 100" },
        .action = { "wait 50" },
        .state =
            [] {
                auto* db = WXSqlite::getInstance();
                auto cleared = db->selectData("clear_flag", "stage_special", "id = 1");
                return State { { "diamond", userParameter("diamond") }, { "stageId", userParameter("stage_id") },
                    { "nextStage", static_cast<long long>(db->selectData("id", "stage_special", "id = 2").size()) },
                    { "cleared", cleared.empty() ? -1 : cleared[0]["clear_flag"] },
                    { "mission7", missionProgress(7) } };
            },
        .offeredAgain =
            [] {
                auto cleared = WXSqlite::getInstance()->selectData("clear_flag", "stage_special", "id = 1");
                return !cleared.empty() && cleared[0]["clear_flag"] == 0;
            },
        .afterOf =
            [](const State& before) {
                State after = firstClearAfter(before);
                after["cleared"] = 1;
                return after;
            },
        .roadSaves = true,
        .repeats = battleMarks },
    // A PVP battle with no point left, against a weak player uploaded with 1 point: it stands
    // right above the player's 0 (every bot holds 1 point or more and ranks first on a tie), so
    // it is the first opponent. The start books the loss and takes no point; the win turns the
    // loss back and adds 3 points.
    { .name = "PVPWin",
        .prepare =
            [] {
                strongParty();
                // One player id for every copy of the folder, so each run's upload replaces the last.
                Common::getInstance()->getUUID();
                std::string upload = "/cgi-bin/sp_btl/add.cgi?u=sparring&a=brask_vs&c=1&t="
                    + std::to_string(std::time(nullptr)) + "&o=1&n=sparring&w=0&l=0&rs=1&re=10";
                for (int i = 1; i <= 5; ++i)
                    upload += "&cid" + std::to_string(i) + "=1&clv" + std::to_string(i) + "=1&cec" + std::to_string(i)
                        + "=0";
                ASSERT_TRUE(serverTakes(upload));
                setUserParameter("stamina = 3, stamina_consumed_time = " + std::to_string(std::time(nullptr)));
                ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_pvp",
                    "point = 0, win = 2, lose = 1, start_time = "
                        + std::to_string(ArenaPeriod::startOf(3, std::time(nullptr))),
                    "id = 1"));
            },
        .road = { kStart, "tap-node Main[0]/arenaButton", "wait 3", "tap-node Arena[0]/arenaPVPButton", "wait 3",
            "tap-node Arena[0]/battleButtonsLayer/normalBattleButton", "wait 2" },
        .action = { "wait 60" },
        .state = pvpRecord,
        .afterOf =
            [](const State& before) {
                State after = before;
                after["point"] += 3;
                after["win"] += 1;
                after["lose"] -= 1;
                return after;
            },
        .roadSaves = true,
        .repeats = battleMarks },
};

class ActionKill : public ::testing::TestWithParam<ActionRow> {
protected:
    static void SetUpTestSuite()
    {
#if defined(BRIGHTMOOR_PROGRAM) && defined(BRIGHTMOOR_KILL_PRELOAD)
        sFolder = std::make_unique<engine::testing::TempDir>("brightmoor-action-kill");
        sServer = std::make_unique<testsupport::TestServer>(buildDir() + "/sample",
            testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py",
            std::vector<std::string> {
                "--ranking-bots", "12", "--ranking-db", path("ranking.sqlite"), "--ranking-control" });
        gServerPort = sServer->port();
        const std::string base = sServer->url("");
        std::ofstream(config()) << "{\"resource_server\": \"" << base << "/\", \"terms_server\": \"" << base
                                << "\", \"ad_server\": \"" << base << "\", \"ranking_server\": \"" << base << "\"}";
        // A new player's first run to the home screen, as the extras road plays it.
        writeScript("first-run.txt",
            { "wait 3", "tap-node ResManage[0]/ResServer[0]/AgreementLayer[0]/btnYes", "wait 16", "tap 320 100",
                "wait 0.5", "tap-node Opening[0]/EventLayer[0]/headerBG/claim", "wait 0.5",
                "tap-node Opening[0]/EventLayer[0]/headerBG/#3", "wait 3", "tap 320 60", "wait 5", "tap 320 60",
                "wait 0.5", "tap 320 60", "wait 1", "tap-node Opening[0]/GachaAnimationLayer[0]/firstRunPopup/accept",
                "wait 3" });
        writeScript("start.txt", { kStart });
        sFirstRun = commitkill::runProgram(home(), config(), path("first-run.txt"));
#endif
    }
    static void TearDownTestSuite()
    {
        sFolder.reset();
        sServer.reset();
    }

    static std::string path(const std::string& name)
    {
        return sFolder->path() + name;
    }
    static std::string config()
    {
        return path("config.json");
    }
    static std::string home()
    {
        return path("home/");
    }
    static void writeScript(const std::string& name, const std::vector<std::string>& steps)
    {
        std::ofstream out(path(name));
        for (const std::string& step : steps)
            out << step << "\n";
    }

    // Starts the program on a folder the way a player starts it next, and reads the row's state.
    State restartAndRead(const std::string& dir)
    {
        const commitkill::Run run = commitkill::runProgram(dir, config(), path("start.txt"));
        EXPECT_EQ(run.exitCode, 0) << commitkill::tail(run.output);
        commitkill::openFolder(dir, config());
        return GetParam().state();
    }

    static std::unique_ptr<testsupport::TestServer> sServer;
    static std::unique_ptr<engine::testing::TempDir> sFolder;
    static commitkill::Run sFirstRun;
};

std::unique_ptr<testsupport::TestServer> ActionKill::sServer;
std::unique_ptr<engine::testing::TempDir> ActionKill::sFolder;
commitkill::Run ActionKill::sFirstRun;

TEST_P(ActionKill, EveryCommitPointLeavesTheStateBeforeOrAfter)
{
#if !defined(BRIGHTMOOR_PROGRAM) || !defined(BRIGHTMOOR_KILL_PRELOAD)
    GTEST_SKIP() << "built without the program";
#else
    const ActionRow& row = GetParam();
    ASSERT_EQ(sFirstRun.exitCode, 0) << commitkill::tail(sFirstRun.output);
    const std::string prepared = path(std::string(row.name) + "-prepared/");
    commitkill::copyFolder(home(), prepared);
    commitkill::openFolder(prepared, config());
    row.prepare();
    std::vector<std::string> steps = row.road;
    steps.push_back("screenshot " + path(commitkill::armName()));
    steps.insert(steps.end(), row.action.begin(), row.action.end());
    const std::string script = std::string(row.name) + ".txt";
    writeScript(script, steps);

    // Without a kill: the commits of the action, and the state after it.
    const std::string name = row.name;
    const std::string whole = path(name + "-whole/");
    commitkill::copyFolder(prepared, whole);
    const std::string log = path(name + "-commits.txt");
    const commitkill::Run done = commitkill::runProgram(whole, config(), path(script), { 0, false, log });
    ASSERT_EQ(done.exitCode, 0) << commitkill::tail(done.output);
    const std::vector<std::string> commits = commitkill::readLines(log);
    ASSERT_FALSE(commits.empty()) << "the action saved nothing";
    const State after = restartAndRead(whole);
    if (row.repeats) {
        const State marks = row.repeats();
        const std::string again = path(name + "-again/");
        commitkill::copyFolder(prepared, again);
        const std::string againLog = path(name + "-commits-again.txt");
        const commitkill::Run repeated = commitkill::runProgram(again, config(), path(script), { 0, false, againLog });
        ASSERT_EQ(repeated.exitCode, 0) << commitkill::tail(repeated.output);
        ASSERT_EQ(commitkill::commitShapes(commitkill::readLines(againLog)), commitkill::commitShapes(commits))
            << "a second run commits otherwise";
        ASSERT_EQ(restartAndRead(again), after);
        ASSERT_EQ(row.repeats(), marks) << "a second run plays otherwise: " << describe(row.repeats())
                                        << "\nfirst: " << describe(marks);
    }

    const std::string untouched = path(name + "-before/");
    commitkill::copyFolder(prepared, untouched);
    if (row.roadSaves) {
        writeScript(name + "-road.txt", row.road);
        const commitkill::Run road = commitkill::runProgram(untouched, config(), path(name + "-road.txt"));
        ASSERT_EQ(road.exitCode, 0) << commitkill::tail(road.output);
    }
    const State before = restartAndRead(untouched);
    ASSERT_NE(before, after) << "the action changed nothing: " << describe(before);
    if (row.afterOf) {
        EXPECT_EQ(after, row.afterOf(before)) << "after: " << describe(after) << "\nbefore: " << describe(before);
    }
    RecordProperty("commits", static_cast<int>(commits.size()));
    RecordProperty("before", describe(before));
    RecordProperty("after", describe(after));

    bool sawBefore = false;
    bool sawAfter = false;
    for (long n = 1; n <= static_cast<long>(commits.size()); ++n) {
        for (bool afterCommit : { false, true }) {
            SCOPED_TRACE(std::string(afterCommit ? "after " : "before ") + commits[n - 1]);
            const std::string killed = path(name + "-killed/");
            commitkill::copyFolder(prepared, killed);
            const std::string killedLog = path(name + "-commits-killed.txt");
            std::filesystem::remove(killedLog);
            const commitkill::Run run
                = commitkill::runProgram(killed, config(), path(script), { n, afterCommit, killedLog });
            ASSERT_TRUE(run.killed) << "the commit never came: " << commitkill::tail(run.output);
            // The kill came at the commit the whole run counted n-th, not at another one.
            ASSERT_EQ(commitkill::commitShapes(commitkill::readLines(killedLog)),
                commitkill::commitShapes({ commits.begin(), commits.begin() + n }));
            const State seen = restartAndRead(killed);
            EXPECT_TRUE(seen == before || seen == after)
                << "between: " << describe(seen) << "\nbefore: " << describe(before) << "\nafter: " << describe(after);
            sawBefore = sawBefore || seen == before;
            sawAfter = sawAfter || seen == after;
            if (row.offeredAgain && row.offeredAgain()) {
                const commitkill::Run again = commitkill::runProgram(killed, config(), path(script));
                ASSERT_EQ(again.exitCode, 0) << "offered again but not taken: " << commitkill::tail(again.output);
                const State retaken = restartAndRead(killed);
                EXPECT_EQ(retaken, after) << "taken again: " << describe(retaken) << "\nonce: " << describe(after);
            }
        }
    }
    EXPECT_TRUE(sawBefore && sawAfter) << "the kill points do not reach across the action";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionKill, ::testing::ValuesIn(kRows), [](const auto& info) { return std::string(info.param.name); });

} // namespace
