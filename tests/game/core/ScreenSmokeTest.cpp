// Every screen and popup of the game built headless against the sample set: made by its
// factory inside a running scene, a few frames run, the scene still there. A second test reads
// the game's headers and fails on any layer or scene class with a factory missing here.
#include "scenario/StartupScenario.h"

#include "AgreementLayer.h"
#include "AppUpdateLayer.h"
#include "Opening.h"
#include "ResManage.h"
#include "ResServer.h"
#include "Splash.h"
#include "WXSqlite.h"
#include "Town/AlertLayer.h"
#include "Town/Common/GameData.h"
#include "Town/BootScene.h"
#include "Town/BuildingDetailLayer.h"
#include "Town/HelpTownLayer.h"
#include "Town/IntroScene.h"
#include "Town/ItemLayer.h"
#include "Town/LevelUpLayer.h"
#include "Town/MapLayer.h"
#include "Town/MissionLayer.h"
#include "Town/MissionSerifLayer.h"
#include "Town/MixFailureLayer.h"
#include "Town/MixLayer.h"
#include "Town/MixStepOneLayer.h"
#include "Town/MixStepTwoLayer.h"
#include "Town/MixSuccessLayer.h"
#include "Town/RankUpLayer.h"
#include "Town/ReviewLayer.h"
#include "Town/ShopTownLayer.h"
#include "Town/StoryLayer.h"
#include "Town/TextBox.h"
#include "Town/TownScene.h"
#include "arena/Arena.h"
#include "arena/LoadingLayer.h"
#include "battle/Battle.h"
#include "battle/Fight.h"
#include "battle/SettingLayer.h"
#include "gacha_shop/Gacha.h"
#include "gacha_shop/Gacha11AnimationLayer.h"
#include "gacha_shop/Gacha11AnimationResultLayer.h"
#include "gacha_shop/PurchaceWaitLayer.h"
#include "gacha_shop/ShopLayer.h"
#include "character/SortLayer.h"
#include "character/StatusLayer.h"
#include "character/SwapLayer.h"
#include "home/HelpLayer.h"
#include "home/TutorialType2Layer.h"
#include "home/TutorialLayer.h"
#include "home/Stage.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/BuildupLayer.h"
#include "character/SynthesisLayer.h"
#include "character/SaleLayer.h"
#include "character/EvolutionLayer.h"
#include "gacha_shop/GachaAnimationLayer.h"
#include "home/EventLayer.h"
#include "home/Main.h"
#include "home/WebViewADLayer.h"
// The home extras.
#include "home/BannerLayer.h"
#include "home/BookLayer.h"
#include "home/ItemBookLayer.h"
#include "home/Mission.h"
#include "home/Others.h"
#include "home/MainSub.h"
#include "character/FormationLayer.h"
#include "character/SkillListLayer.h"
#include "character/UserCharaSkillListLayer.h"
#include "character/CharaMoreDetailLayer.h"
#include "WXSqlite.h"

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "Class::create" or "Class::createScene", and how to call it with the arguments the game uses.
struct Screen {
    std::string factory;
    std::function<engine::Node*()> make;

    std::string className() const { return factory.substr(0, factory.find("::")); }
    friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.factory; }
};

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The town's screens are made where the intro scene leaves the town: its folder the only
// search path, its frames loaded.
template <class Make> engine::Node* inTown(Make make)
{
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({ files->getWritablePath() + "resource/town/res" });
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pack1.plist");
    return make();
}

// The evolution screen over an owned character, with a copy to pick and a material to count.
engine::Node* evolutionOverACopy()
{
    WXSqlite* db = WXSqlite::getInstance();
    for (const char* kind : { "1", "1", "5" })
        db->insertData("user_character", "chara_id", kind);
    return EvolutionLayer::create(db->selectMax("id", "user_character") - 2);
}

const std::vector<Screen>& screens()
{
    static const std::vector<Screen> table {
        { "Splash::createScene", [] { return Splash::createScene(); } },
        { "Splash::create", [] { return Splash::create(); } },
        { "ResManage::createScene", [] { return ResManage::createScene(); } },
        { "ResManage::create", [] { return ResManage::create(); } },
        { "ResServer::create", [] { return ResServer::create(); } },
        // The terms popup answers to the updater it stands over.
        { "AgreementLayer::create", [] {
             auto* server = ResServer::create();
             runningScene()->addChild(server);
             return AgreementLayer::create(server);
         } },
        { "AppUpdateLayer::create", [] { return AppUpdateLayer::create(); } },
        { "Opening::createScene", [] { return Opening::createScene(); } },
        { "Opening::create", [] { return Opening::create(); } },
        { "EventLayer::create", [] { return EventLayer::create(); } },
        { "GachaAnimationLayer::create", [] {
             auto drawn = EventLayer::playGacha();
             return GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, drawn["charaID"], drawn["charaLevel"]);
         } },
        { "Main::createScene", [] { return Main::createScene(); } },
        { "Main::create", [] { return Main::create(); } },
        { "WebViewADLayer::create", [] { return WebViewADLayer::create(engine::Vec2(0, 0)); } },
        { "BootScene::createScene", [] { return BootScene::createScene(); } },
        { "BootScene::create", [] { return BootScene::create(); } },
        { "IntroScene::createScene", [] { return IntroScene::createScene(); } },
        { "IntroScene::create", [] { return IntroScene::create(); } },
        { "TownScene::createScene", [] { return inTown([] { return TownScene::createScene(); }); } },
        { "TownScene::create", [] { return inTown([] { return TownScene::create(); }); } },
        { "MapLayer::create", [] { return inTown([] { return MapLayer::create(); }); } },
        { "AlertLayer::create", [] { return inTown([] {
             auto* alert = AlertLayer::create();
             alert->showAlert("レベルアップに必要な\nコインや素材が足りません。", nullptr);
             return alert;
         }); } },
        { "RankUpLayer::create", [] { return inTown([] { return RankUpLayer::create(); }); } },
        { "HelpTownLayer::create", [] { return inTown([] {
             auto* help = HelpTownLayer::create();
             help->showHelpTown("2_1");
             return help;
         }); } },
        { "BuildingDetailLayer::create", [] { return inTown([] { return BuildingDetailLayer::create(); }); } },
        { "LevelUpLayer::create", [] { return inTown([] {
             auto* levelUp = LevelUpLayer::create();
             levelUp->showDetail(1, nullptr);
             return levelUp;
         }); } },
        { "StoryLayer::create", [] { return inTown([] { return StoryLayer::create(); }); } },
        { "ItemLayer::create", [] { return inTown([] { return ItemLayer::create(); }); } },
        { "MixLayer::create", [] { return inTown([] { return MixLayer::create(); }); } },
        { "ShopTownLayer::create", [] { return inTown([] { return ShopTownLayer::create(); }); } },
        { "MissionLayer::create", [] { return inTown([] {
             auto* mission = MissionLayer::create();
             mission->showMission(1);
             return mission;
         }); } },
        { "MissionSerifLayer::create", [] { return inTown([] { return MissionSerifLayer::create(); }); } },
        // The town's speech box and the mixing steps and results.
        { "TextBox::create", [] { return inTown([] {
             auto* box = TextBox::create();
             box->showText("こんにちは_ニャ$つぎの行/つぎのページ");
             return box;
         }); } },
        { "MixStepOneLayer::create", [] { return inTown([] { return MixStepOneLayer::create(); }); } },
        { "MixStepTwoLayer::create", [] { return inTown([] {
             auto* step = MixStepTwoLayer::create();
             step->showMaterials({ "m_1", "i_1", "" });
             return step;
         }); } },
        { "MixSuccessLayer::create", [] { return inTown([] {
             auto* success = MixSuccessLayer::create();
             success->showItem(kesh::GameData::getInstance()->getItemInfo("i_1"));
             return success;
         }); } },
        { "MixFailureLayer::create", [] { return inTown([] { return MixFailureLayer::create(); }); } },
        { "ReviewLayer::create", [] { return inTown([] { return ReviewLayer::create(); }); } },
        // The battle in its three modes, its overlays and where an arena battle returns.
        { "Fight::createScene", [] { return Fight::createScene(Fight::MODE_STAGE); } },
        { "Fight::create", [] { return Fight::create(Fight::MODE_ARENA_AUTO); } },
        { "Battle::createScene", [] { return Battle::createScene(Battle::MODE_STAGE); } },
        { "Battle::create", [] { return Battle::create(Battle::MODE_ARENA); } },
        { "HelpLayer::create", [] { return HelpLayer::create(2); } },
        { "TutorialType2Layer::create", [] { return TutorialType2Layer::create(4, 1); } },
        { "StatusLayer::create", [] { return StatusLayer::create(); } },
        { "SettingLayer::create", [] { return SettingLayer::create(); } },
        // The arena, its cover and the screens it opens.
        { "Arena::createScene", [] { return Arena::createScene(); } },
        { "Arena::create", [] { return Arena::create(); } },
        // The home road: guides, the stage select, the character footer menu and its screens.
        { "TutorialLayer::create", [] { return TutorialLayer::create(8); } },
        { "Stage::createScene", [] { return Stage::createScene(); } },
        { "Stage::create", [] { return Stage::create(); } },
        { "CharaOperationMenuLayer::create", [] { return CharaOperationMenuLayer::create("formation"); } },
        { "BuildupLayer::create", [] { return BuildupLayer::create(); } },
        { "SynthesisLayer::create", [] { return SynthesisLayer::create(0); } },
        { "SaleLayer::create", [] { return SaleLayer::create(); } },
        { "EvolutionLayer::create", [] { return evolutionOverACopy(); } },
        { "LoadingLayer::create", [] { return LoadingLayer::create(); } },
        // The sort popup of the character lists.
        { "SortLayer::create", [] { return SortLayer::create("BuildupLayer"); } },
        { "SwapLayer::create", [] { return SwapLayer::create(0); } },
        { "Gacha::createScene", [] { return Gacha::createScene(3); } },
        { "Gacha::create", [] { return Gacha::create(3); } },
        { "Gacha11AnimationLayer::create", [] {
             return Gacha11AnimationLayer::create(2, { 1, 4, 9 }, { 1, 2, 3 });
         } },
        { "Gacha11AnimationResultLayer::create", [] {
             return Gacha11AnimationResultLayer::create(2, { 1, 4, 9 }, { 1, 2, 3 }, { 1, 4, 4 });
         } },
        { "ShopLayer::create", [] { return ShopLayer::create(3); } },
        // The home extras: missions, the other menu and the two books.
        { "Mission::createScene", [] { return Mission::createScene(); } },
        { "Mission::create", [] { return Mission::create(); } },
        { "Others::createScene", [] { return Others::createScene(); } },
        { "Others::create", [] { return Others::create(); } },
        { "BookLayer::create", [] { return BookLayer::create(); } },
        { "ItemBookLayer::create", [] { return ItemBookLayer::create(1); } },
        { "BannerLayer::create", [] { return BannerLayer::create(engine::Vec2(320, 100)); } },
        { "PurchaceWaitLayer::create", [] { return PurchaceWaitLayer::create(); } },
        // The party formation, its host and the character sheets (no party, no character 1).
        { "MainSub::createScene", [] { return MainSub::createScene("formation"); } },
        { "MainSub::create", [] { return MainSub::create("help"); } },
        { "FormationLayer::create", [] { return FormationLayer::create(); } },
        { "SkillListLayer::create", [] { return SkillListLayer::create(1); } },
        { "UserCharaSkillListLayer::create", [] { return UserCharaSkillListLayer::create(1); } },
        { "CharaMoreDetailLayer::create", [] { return CharaMoreDetailLayer::create(1, 2, true); } },
    };
    return table;
}

class ScreenSmoke : public StartupScenario, public ::testing::WithParamInterface<Screen> {
protected:
    void seed(const std::string& dir) override { installSampleSet(dir); }
};

TEST_P(ScreenSmoke, BuildsAndRunsInARunningScene)
{
    const Screen& screen = GetParam();
    // Off the launch's splash first, so every screen is made while a plain scene runs.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    advance(0.1);
    ASSERT_NE(runningScene(), nullptr);

    engine::Node* node = screen.make();
    ASSERT_NE(node, nullptr) << screen.factory << " gave nothing";
    // Some screens remove themselves once done (the updater); the pointer must stay good.
    engine::RefPtr<engine::Node> keep(node);
    if (auto* scene = dynamic_cast<engine::Scene*>(node)) {
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
        ASSERT_EQ(runningScene(), scene) << screen.factory;
    } else {
        runningScene()->addChild(node);
    }
    EXPECT_FALSE(findAll(screen.className()).empty()) << screen.factory << " is not on screen\n" << dumpTree();
    // Screens may move on by themselves (the splash to the hub, the hub home); whatever runs
    // then must hold up too.
    frames(10);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_FALSE(dumpTree().empty());

    // The screen drawn by the direct paths is SDL's own drawing byte for byte, also from the
    // third draw on, when pictures standing still inside clips are laid from their samples.
    engine::render::SoftwareRenderer direct;
    engine::render::SoftwareRenderer sdlOnly;
    sdlOnly.setDirectPaths(false);
    for (int draw = 0; draw < 3; ++draw)
        direct.drawScene(runningScene());
    sdlOnly.drawScene(runningScene());
    const int words = direct.getPitch() / 4 * direct.getHeight();
    int differing = 0;
    for (int i = 0; i < words; ++i)
        differing += direct.getPixels()[i] != sdlOnly.getPixels()[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << screen.factory << ": pixels unlike SDL's own drawing";
    if (differing > 0) {
        // Both pictures kept for looking at.
        const std::string folder = buildDir() + "/test-artefacts/smoke/" + screen.className();
        std::filesystem::create_directories(folder);
        direct.savePNG(folder + "/direct.png");
        sdlOnly.savePNG(folder + "/sdl-only.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSmoke, ::testing::ValuesIn(screens()),
    [](const ::testing::TestParamInfo<Screen>& info) {
        std::string name = info.param.factory;
        name.replace(name.find("::"), 2, "_");
        return name;
    });

// The synthesis screen opened on a base: an owned one's panel stands at once; one whose row is
// gone leaves the frame empty and chooses nothing.
class SynthesisSmoke : public StartupScenario {
protected:
    void seed(const std::string& dir) override { installSampleSet(dir); }
};

TEST_F(SynthesisSmoke, OpensOnAnOwnedBaseOrOnNone)
{
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    advance(0.1);
    auto* db = WXSqlite::getInstance();
    ASSERT_TRUE(db->insertData("user_character", "chara_id, level", "1, 1"));
    const int owned = db->selectMax("id", "user_character");
    for (const auto& [base, chosen] : { std::pair(owned, owned), std::pair(owned + 1, 0) }) {
        SynthesisLayer* screen = SynthesisLayer::create(base);
        ASSERT_NE(screen, nullptr);
        runningScene()->addChild(screen);
        frames(10);
        EXPECT_EQ(screen->mBaseID, chosen) << base;
        EXPECT_EQ(screen->getChildByName("frameSynthesis")->getChildByName("frameSynthesisLayerLeft") != nullptr,
                  chosen != 0) << base;
        screen->removeFromParent();
    }
}

// Classes of the headers below `root` with their bases, and the static factories each declares.
struct HeaderClass {
    std::vector<std::string> bases;
    std::set<std::string> factories; // "create", "createScene"
};

// Comments blanked out; string and character literals kept, so "http://" stays text.
std::string withoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = std::min(text.find('\n', i), text.size()) - 1;
            out += ' ';
        } else if (text.compare(i, 2, "/*") == 0) {
            i = std::min(text.find("*/", i + 2), text.size() - 2) + 1;
            out += ' ';
        } else if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            out += text[i];
            while (++i < text.size() && text[i] != quote) {
                if (text[i] == '\\' && i + 1 < text.size())
                    out += text[i++];
                out += text[i];
            }
            if (i < text.size())
                out += text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Engine classes get their "engine::" prefix, so game bases written either way resolve.
void scanHeaders(const std::filesystem::path& root, const std::string& prefix, std::map<std::string, HeaderClass>& classes)
{
    static const std::regex head(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:([^;{]*)\{)");
    static const std::regex factory(R"(\bstatic\b[^;{}]*\b(create|createScene)\s*\()");
    static const std::regex access(R"(\b(?:public|protected|private|virtual)\b|\s)");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = withoutComments(buffer.str());
        for (std::sregex_iterator it(text.begin(), text.end(), head), end; it != end; ++it) {
            HeaderClass& found = classes[prefix + (*it)[1].str()];
            std::stringstream list((*it)[2].str());
            for (std::string base; std::getline(list, base, ',');)
                if (base = std::regex_replace(base, access, ""); !base.empty())
                    found.bases.push_back(base.rfind("::", 0) == 0 ? base.substr(2) : base);
            // The class body, up to its matching brace.
            std::size_t at = static_cast<std::size_t>(it->position(0) + it->length(0));
            int depth = 1;
            const std::size_t begin = at;
            while (at < text.size() && depth > 0)
                depth += text[at] == '{' ? 1 : text[at] == '}' ? -1 : 0, ++at;
            const std::string body = text.substr(begin, at - begin);
            for (std::sregex_iterator f(body.begin(), body.end(), factory); f != std::sregex_iterator(); ++f)
                found.factories.insert((*f)[1].str());
        }
    }
}

// Derives from the engine's layer or scene, directly or through other classes of the scan.
// Bases written without "engine::" inside the engine, or after a using-directive, resolve there.
bool isScreen(const std::string& name, const std::map<std::string, HeaderClass>& classes, int depth = 0)
{
    if (name == "engine::Layer" || name == "engine::Scene")
        return true;
    auto it = classes.find(name);
    if (it == classes.end() || depth > 32)
        return false;
    for (const std::string& base : it->second.bases)
        if (isScreen(classes.count(base) || base.rfind("engine::", 0) == 0 ? base : "engine::" + base, classes, depth + 1))
            return true;
    return false;
}

TEST(ScreenSmokeTable, ListsEveryLayerAndSceneFactoryOfTheGame)
{
    const std::filesystem::path source = testsupport::TestServer::sourceDir();
    ASSERT_TRUE(std::filesystem::is_directory(source / "Classes")) << source;
    std::map<std::string, HeaderClass> engineClasses;
    scanHeaders(source / "engine", "engine::", engineClasses);
    std::map<std::string, HeaderClass> gameClasses;
    scanHeaders(source / "Classes", "", gameClasses);
    std::map<std::string, HeaderClass> all = engineClasses;
    all.insert(gameClasses.begin(), gameClasses.end());

    std::set<std::string> declared;
    for (const auto& [name, found] : gameClasses)
        if (isScreen(name, all))
            for (const std::string& made : found.factories)
                declared.insert(name + "::" + made);
    std::set<std::string> listed;
    for (const Screen& screen : screens())
        listed.insert(screen.factory);

    std::vector<std::string> missing;
    std::set_difference(declared.begin(), declared.end(), listed.begin(), listed.end(), std::back_inserter(missing));
    std::vector<std::string> unknown;
    std::set_difference(listed.begin(), listed.end(), declared.begin(), declared.end(), std::back_inserter(unknown));
    EXPECT_TRUE(missing.empty()) << "screens without a smoke entry in this file: " << ::testing::PrintToString(missing);
    // A listed factory the scan cannot see means the scan has gone blind.
    EXPECT_TRUE(unknown.empty()) << "entries the header scan did not find: " << ::testing::PrintToString(unknown);
}

} // namespace
