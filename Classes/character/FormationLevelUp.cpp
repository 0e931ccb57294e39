// A member's level-up button: a tap buys one level, holding it previews the next.
#include "character/FormationLayer.h"

#include "Animations.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/CharaView.h"

#include "sskit/SS5Player.h"

#include "arena/ArenaWidgets.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <string>

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::Widget;

namespace {

// Shows the four stats or the four differences of a slot.
void showDifferences(Layout* slot, bool differences)
{
    for (const char* name : FormationLayer::STAT_LABELS) {
        slot->getChildByName(name)->setVisible(!differences);
        slot->getChildByName(std::string(name) + "Next")->setVisible(differences);
    }
}

int levelOf(int userCharaId)
{
    auto rows = WXSqlite::getInstance()->selectData("level", "user_character", "id = " + std::to_string(userCharaId));
    return rows.empty() ? 0 : rows[0]["level"];
}

} // namespace

void FormationLayer::addLevelUpButton(Member& member)
{
    Layout* slot = member.slot;
    // No "se_touch": the level-up plays its own effect.
    Button* button = Button::create("btn_lvup.png", "btn_lvup.png");
    if (!button)
        button = Button::create();
    button->setPosition(Vec2(slot->getContentSize().width * 0.622f, slot->getContentSize().height * 0.455f));
    slot->addChild(button, 0, "levelUpButton");
    const engine::Size bs = button->getContentSize();
    // Above the pictures, which a level-up loads anew.
    CharaScreen::addLabel(button, "", 24, Vec2(1, 0.5f), Vec2(bs.width * 0.52f, bs.height * 0.5f), "diamondPrice")
        ->setLocalZOrder(1);
    CharaScreen::addLabel(button, "", 24, Vec2(1, 0.5f), Vec2(bs.width * 0.92f, bs.height * 0.5f), "coinPrice")
        ->setLocalZOrder(1);
    member.levelUpButton = button;
    button->addTouchEventListener([this, member](engine::Ref*, Widget::TouchEventType type) {
        switch (type) {
        case Widget::TouchEventType::BEGAN:
            setBuiltResult(member.slot, member.id);
            break;
        case Widget::TouchEventType::CANCELED:
            unsetBuiltResult(member.slot);
            break;
        case Widget::TouchEventType::ENDED:
            if (!unsetBuiltResult(member.slot))
                levelUp(member);
            break;
        case Widget::TouchEventType::MOVED:
            break;
        }
    });
}

void FormationLayer::setBuiltResult(Layout* slot, int /*userCharaId*/)
{
    stopActionByTag(PREVIEW_TAG);
    auto* preview = engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFunc::create([slot] { showDifferences(slot, true); }), nullptr);
    preview->setTag(PREVIEW_TAG);
    runAction(preview);
}

bool FormationLayer::unsetBuiltResult(Layout* slot)
{
    stopActionByTag(PREVIEW_TAG);
    if (!slot->getChildByName("hpTextNext")->isVisible())
        return false;
    showDifferences(slot, false);
    return true;
}

void FormationLayer::ssCallbackWinEnd(ss::Player* player)
{
    player->play("chara" + std::to_string(player->getTag()) + "/stay", 0, 0);
}

void FormationLayer::levelUp(const Member& member)
{
    Common* common = Common::getInstance();
    WXSqlite* db = WXSqlite::getInstance();
    const std::string where = "id = " + std::to_string(member.id);
    const int level = levelOf(member.id);
    // The button is off at the maximum; a level changed elsewhere since the build stops here.
    if (level < 1 || level >= member.maxLevel) {
        engine::log("FormationLayer: member %d at level %d has no level to buy", member.id, level);
        return;
    }
    const int coinPrice = common->cellInt(member.levels, level - 1, CharaLevel::LevelUpCoin);
    const int diamondPrice = CharaView::breakthroughPrice(member.breakthroughs, level);
    auto wallet = db->selectData("coin, diamond", "user_parameter", "id = 1");
    const int coins = wallet.empty() ? 0 : wallet[0]["coin"];
    const int diamonds = wallet.empty() ? 0 : wallet[0]["diamond"];
    if (coins < coinPrice || diamonds < diamondPrice)
        return;
    // The level is written before any currency is taken.
    if (!db->updateData("user_character", "level = level + 1", where))
        return;
    Sound::playSE("se_lvup");

    ss::Player* figure = member.figure;
    figure->play("chara" + std::to_string(figure->getTag()) + "/win", 1, 0);
    figure->setPlayEndCallback([this](ss::Player* player) { ssCallbackWinEnd(player); });
    engine::Sprite* banner = ArenaWidgets::sprite("txt_lvupfin.png");
    banner->setOpacity(0);
    banner->setPosition(figure->getPositionX(), member.slot->getChildByName("hpText")->getPositionY());
    member.slot->addChild(banner, 0, "levelUpBanner");
    banner->runAction(Animations::levelUpAction());

    const int reached = levelOf(member.id);
    const std::string skill = Common::cell(member.levels, reached - 1, CharaLevel::SkillId);
    const int skillId = common->stoi(skill);
    if (skill != "0" && skillId > 0) {
        bool owned = false;
        for (auto& row : db->selectData("skill_id", "character_skill", "user_character_id = " + std::to_string(member.id)))
            owned = owned || row["skill_id"] == skillId;
        // Numbers only: the table's texts never go into the statement as they stand.
        if (!owned)
            db->insertData("character_skill", "user_character_id, skill_id, count",
                           std::to_string(member.id) + ", " + std::to_string(skillId) + ", "
                               + std::to_string(common->cellInt(member.levels, reached - 1, CharaLevel::SkillCount)));
    }
    common->changeCoin(false, coinPrice);
    common->changeDiamond(false, diamondPrice);
    // The currency refresh misses a formation nested deeper than the root's children.
    showCurrencies();

    showLevel(member, reached);
    common->setUserCharaStatuses();
    common->setMissionProgress(4, 1);
    checkTutorial();
}
