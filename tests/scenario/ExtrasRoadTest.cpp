// The program itself on a fresh writable folder, driven by a script as a player would go:
// the first run to home, a mission reward, the other menu with both books, the banner pager.
#include "support/TestServer.h"

#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::string buildDir()
{
    const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
    return std::filesystem::path(package && *package ? package : "package").parent_path().string();
}

// Each step list ends in a screenshot of that name.
struct Stop {
    const char* name;
    std::vector<std::string> steps;
};

const std::string kMissions = "Mission[0]/missionListView/ClippingNode[0]/Node[0]/";
const std::string kMenu = "Others[0]/menuList/ClippingNode[0]/Node[0]/";
const std::string kBook = "Others[0]/BookLayer[0]/cover/";
const std::string kItems = "Others[0]/ItemBookLayer[0]/";

const Stop kRoad[] = {
    // The free draw after the box stands on the opening: its start skipped, then watched to
    // the reveal, a touch for the panel and one for the keep-or-redraw popup.
    {"1-home", {"wait 3", "tap-node ResManage[0]/ResServer[0]/AgreementLayer[0]/btnYes", "wait 16",
                "tap 320 100", "wait 0.5", "tap-node Opening[0]/EventLayer[0]/headerBG/claim", "wait 0.5",
                "tap-node Opening[0]/EventLayer[0]/headerBG/#3", "wait 3", "tap 320 60", "wait 5", "tap 320 60",
                "wait 0.5", "tap 320 60", "wait 1", "tap-node Opening[0]/GachaAnimationLayer[0]/firstRunPopup/accept",
                "wait 3"}},
    // The first-launch grant's three characters reach mission 6's first level.
    {"2-missions", {"tap-node Main[0]/missionButton", "wait 1.5", "drag 320 400 320 900 0.5", "wait 2"}},
    {"3-mission-claimed", {"tap-node " + kMissions + "Layout[5]/claim", "wait 0.5"}},
    {"4-other-menu", {"tap-node Mission[0]/footer/backButton", "wait 1.5", "tap-node Main[0]/othersTab", "wait 1.5"}},
    // Kind 6 came with the grant: the second row's second cell.
    {"5-character-book", {"tap-node " + kMenu + "row4", "wait 0.5",
                          "tap-node " + kBook + "charaGrid/ClippingNode[0]/Node[0]/row1/chara5", "wait 0.5"}},
    {"6-item-book", {"tap-node " + kBook + "footer/backButton", "wait 0.5", "tap-node " + kMenu + "row5", "wait 0.5",
                     "tap-node " + kItems + "itemGrid/ClippingNode[0]/Node[0]/row0/item0", "wait 0.5"}},
    {"7-banner-page-2", {"tap-node " + kItems + "footer/backButton", "wait 15.5"}},
};

TEST(ExtrasRoad, AScriptedPlayerReachesEveryExtraScreen)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    testsupport::TestServer server(buildDir() + "/sample", testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py");
    ASSERT_GT(server.port(), 0);
    engine::testing::TempDir data("brightmoor-extras");
    const std::string writable = data.path() + "writable/";
    const std::string shots = buildDir() + "/test-artefacts/scenario/ExtrasRoad";
    std::filesystem::create_directories(shots);
    const std::string base = server.url("");
    std::ofstream(data.path() + "config.json") << "{\"resource_server\": \"" << base << "/\", \"terms_server\": \""
                                               << base << "\", \"ad_server\": \"" << base
                                               << "\", \"ranking_server\": \"" << base << "\"}";
    {
        std::ofstream script(data.path() + "steps.txt");
        for (const Stop& stop : kRoad) {
            for (const std::string& step : stop.steps)
                script << step << "\n";
            script << "screenshot " << shots << "/" << stop.name << ".png\n";
        }
    }
    for (const Stop& stop : kRoad)
        std::filesystem::remove(shots + "/" + stop.name + ".png");

    // Every path here comes from mkdtemp or the build, so single quotes are enough.
    const std::string command = "'" BRIGHTMOOR_PROGRAM "' --headless --writable '" + writable + "' --config '"
        + data.path() + "config.json' --script '" + data.path() + "steps.txt' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(c);
    const int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << output.substr(output.size() > 6000 ? output.size() - 6000 : 0);
    for (const char* scene : {"scene: Main", "scene: Mission", "scene: Others"})
        EXPECT_NE(output.find(scene), std::string::npos) << scene;
    for (const Stop& stop : kRoad)
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + stop.name + ".png")) << stop.name;
#endif
}

} // namespace
