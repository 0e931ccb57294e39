#include "gacha_shop/GachaAnimationLayer.h"

#include "gacha_shop/Gacha.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"
#include "home/EventLayer.h"
#include "home/Main.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

// Columns of "chara/chara_%d" (one row per level).
namespace CharaLevelColumn {
constexpr int Level = 0;
constexpr int SkillId = 1;
constexpr int SkillCount = 2;
} // namespace CharaLevelColumn

constexpr int kCharaName = 1; // "chara_master"
constexpr const char* kFont = "font/LOGOG_UG.TTF";

} // namespace

GachaAnimationLayer* GachaAnimationLayer::create(int kind, int charaID, int charaLevel)
{
    auto* layer = new GachaAnimationLayer();
    if (!layer->init(kind, charaID, charaLevel)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GachaAnimationLayer::init(int kind, int charaID, int charaLevel)
{
    if (!Layer::init())
        return false;
    mKind = kind;
    mCharaID = charaID;
    mCharaLevel = charaLevel;
    setPresentation();
    return true;
}

void GachaAnimationLayer::setPresentation()
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* popup = engine::Sprite::create("popup.png");
    if (!popup)
        popup = engine::Sprite::create();
    popup->setPosition(visible.width / 2, visible.height / 2);
    addChild(popup, 0, "presentation");
    engine::Size size = popup->getContentSize();

    auto* common = Common::getInstance();
    std::string name = mCharaID > 0 ? Common::cell(common->getCSV("chara_master"), mCharaID - 1, kCharaName) : "";
    if (auto* label = engine::Label::createWithTTF(name, kFont, 30)) {
        label->setPosition(size.width / 2, size.height * 0.65f);
        popup->addChild(label, 0, "name");
    }
    // Only the first run keeps the drawn character; any later presentation ends in the gacha.
    mFirstRun = UD::loadInt("TutorialID") < 1;
    auto* ok = engine::ui::Button::create("btn_yes.png");
    ok->setPosition(engine::Vec2(size.width * (mFirstRun ? 0.3f : 0.5f), size.height * 0.2f));
    ok->addClickEventListener([this](engine::Ref*) { accept(); });
    popup->addChild(ok, 1, mFirstRun ? "accept" : "ok");
    if (mFirstRun) {
        auto* again = engine::ui::Button::create("btn_no.png");
        again->setPosition(engine::Vec2(size.width * 0.7f, size.height * 0.2f));
        again->addClickEventListener([this](engine::Ref*) { redraw(); });
        popup->addChild(again, 1, "redraw");
    }
}

void GachaAnimationLayer::accept()
{
    // A second tap during the fade would insert the character twice.
    if (mDone || mAcceptTried)
        return;
    mAcceptTried = true;
    Sound::playSE("se_touch");
    if (!mFirstRun) {
        if (auto* gacha = Gacha::createScene(mKind))
            engine::Director::getInstance()->replaceScene(gacha);
        return;
    }
    // Without the leader the tutorial must be offered again: store no counter, stay here.
    if (!insertLeader()) {
        engine::log("tutorial draw: the leader could not be saved");
        return;
    }
    UD::saveInt("TutorialID", 1);
    for (int type = 2; type <= 8; ++type)
        UD::saveInt(("TutorialIDType" + std::to_string(type)).c_str(), 1);
    mDone = true;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Main::createScene()));
}

void GachaAnimationLayer::redraw()
{
    if (mDone)
        return;
    auto* parent = getParent();
    if (!parent)
        return;
    Sound::playSE("se_touch");
    auto drawn = EventLayer::playGacha();
    auto* next = create(mKind, drawn["charaID"], drawn["charaLevel"]);
    if (!next)
        return;
    mDone = true;
    parent->addChild(next, getLocalZOrder());
    removeFromParent();
}

bool GachaAnimationLayer::insertLeader()
{
    if (mCharaID <= 0)
        return false;
    auto* db = WXSqlite::getInstance();
    std::string values = std::to_string(mCharaID) + ", " + std::to_string(mCharaLevel) + ", 1, 1";
    if (!db->insertData("user_character", "chara_id, level, deck_number, leader_flag", values))
        return false;
    int userCharaId = db->selectMax("id", "user_character");
    auto* common = Common::getInstance();
    Common::Table levels = common->getCSV("chara/chara_" + std::to_string(mCharaID));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        int row = static_cast<int>(i);
        if (common->cellInt(levels, row, CharaLevelColumn::Level) > mCharaLevel)
            break;
        int skill = common->cellInt(levels, row, CharaLevelColumn::SkillId);
        if (skill <= 0)
            continue;
        int count = common->cellInt(levels, row, CharaLevelColumn::SkillCount);
        db->insertData("character_skill", "user_character_id, skill_id, count",
                       std::to_string(userCharaId) + ", " + std::to_string(skill) + ", " + std::to_string(count));
    }
    return true;
}
