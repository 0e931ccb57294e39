/*
 * Assembles the home screen step by step in init from the database, the settings and the CSV
 * tables. The grant comes before everything drawn, so its characters are in the party that
 * setUserCharacters later reads. setBG also loads the current stage into Common, which setStage
 * needs for its caption, so setBG must stay ahead of it. update does no work.
 */
#include "home/Main.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"
#include "Wallet.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "gacha_shop/CharacterStore.h"
#include "home/EventLayer.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Column of "first_chara".
constexpr int kFirstCharaId = 0;
// Limit for the grant: it assigns no further deck number once this many characters hold one.
constexpr int kPartySize = 4;

// Handed to learnedSkills as its text-to-number converter.
int tableInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

} // namespace

engine::Scene* Main::createScene()
{
    auto* scene = engine::Scene::create();
    // HelpLayer compares the running scene with this name to decide on its ad slot.
    scene->setName("Main");
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Main* Main::create()
{
    auto* layer = new Main();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Main::~Main() = default;

void Main::update(float) {}

bool Main::init()
{
    if (!Layer::init())
        return false;
    if (UD::loadInt("firstGold") == 0)
        giveFirstLaunchGrant();
    setBG();
    setHeader();
    setMissionButton();
    setMenu();
    setCommand();
    setStage();
    setUserCharacters();
    checkTutorial();
    setEventLayer();
    return true;
}

void Main::giveFirstLaunchGrant()
{
    // Stored first, so an interrupted grant is never given twice.
    UD::saveInt("firstGold", 1);
    WXSqlite* db = WXSqlite::getInstance();
    Common* common = Common::getInstance();
    db->updateData("user_parameter", Wallet::sqlAdd("coin", 100), "id = 1");

    // A wiped settings store with the database kept grants again: the new characters join
    // behind the largest deck number in use, and only while the party has room.
    auto party = db->selectData("deck_number", "user_character", "deck_number > 0");
    int members = static_cast<int>(party.size());
    int lastDeck = 0;
    for (auto& row : party)
        lastDeck = std::max(lastDeck, row["deck_number"]);

    Common::Table granted = common->getCSV("first_chara");
    for (int row = 0; row < static_cast<int>(granted.size()); ++row) {
        const int charaId = common->cellInt(granted, row, kFirstCharaId);
        // The character starts outside the party with deck number 0. A failed insert also skips
        // its skills, book entry and mission progress.
        if (!db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                            std::to_string(charaId) + ", 1, 0, 0"))
            continue;
        // Takes the largest id as that of the new row, so nothing may insert into user_character
        // between the insert and this line.
        const int id = db->selectMax("id", "user_character");
        const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaId));
        for (const auto& [skill, count] : CharacterStore::learnedSkills(levels, 1, tableInt))
            db->insertData("character_skill", "user_character_id, skill_id, count",
                           std::to_string(id) + ", " + std::to_string(skill) + ", " + std::to_string(count));
        common->recordOnBook(std::to_string(charaId));
        common->setMissionProgress(6, 1);
        // Characters beyond the limit are still owned and recorded, just left at deck number 0.
        // With deck numbers 1, 2 and 5 in use, members is 3 and lastDeck 5: the first new
        // character gets 6, and the rest stay out.
        if (members >= kPartySize)
            continue;
        db->updateData("user_character", "deck_number = " + std::to_string(++lastDeck) + ", leader_flag = 0",
                       "id = " + std::to_string(id));
        ++members;
    }
}

void Main::setBG()
{
    Common* common = Common::getInstance();
    auto rows = WXSqlite::getInstance()->selectData("stage_type, stage_id", "user_parameter", "id = 1");
    // Without a user_parameter row the stage falls back to type 1, id 1.
    common->mStageType = rows.empty() ? 1 : rows[0]["stage_type"];
    common->mStageID = rows.empty() ? 1 : rows[0]["stage_id"];
    // From normal stage 3 on the main tutorial counts as finished.
    if (common->mStageType == 1 && common->mStageID > 2)
        UD::saveInt("TutorialID", 15);
    Sound::playBGM("bgm_back");
    engine::Sprite* bg = ArenaWidgets::sprite("bg/bg_main.png");
    bg->setAnchorPoint(engine::Vec2(0, 0));
    bg->setPosition(0, 0);
    addChild(bg, 0, BG_TAG);
}

void Main::setEventLayer()
{
    // Added last: at the guide's z-order it is drawn above it.
    if (auto* events = EventLayer::create())
        addChild(events, OVERLAY_Z);
}
