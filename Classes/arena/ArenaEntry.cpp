/*
 * Takes the player from the arena screen into a fight: it builds the battle buttons, spends the
 * tickets and swaps the scene. setBattleButtons draws for a given ticket count, with the name and
 * record board of addPVPBoard standing where the other kinds have auto battle. A press goes to
 * startBattle or startAutoBattle, which read the tickets again from "user_parameter", write the
 * spending and enter the fight only when that write went through. A PVP fight is also booked as
 * lost beforehand by bookPVPStart. The restart popup serves the PVP line-up and the PVP ranking
 * when they meet an unknown character.
 */
#include "arena/Arena.h"

#include "arena/ArenaWidgets.h"
#include "arena/rules/TicketClock.h"

#include "ActivityAccessor.h"
#include "Popup.h"
#include "TextFormat.h"
#include "UD.h"
#include "WXSqlite.h"
#include "battle/Fight.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"

#include <string>

using engine::Director;
using engine::Label;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::EditBox;

namespace {

constexpr int kDefaultAutoSeconds = 20;

// Row 1 of "arena" is asked for the daily kind as well as the weekly one. Without the row or the
// column the default of 20 stands.
int autoBattleSeconds()
{
    auto rows = WXSqlite::getInstance()->selectData("auto_battle_seconds", "arena", "id = 1");
    if (rows.empty() || !rows.front().count("auto_battle_seconds"))
        return kDefaultAutoSeconds;
    return rows.front().at("auto_battle_seconds");
}

// Mode 2 is passed for a battle started by hand and 3 for an auto battle. The arena's scene is
// replaced, not stacked, so tickets and record must be written before this runs.
void enterFight(int mode)
{
    Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Fight::createScene(mode)));
}

// The SET clause that pays cost tickets. Only a payment from a full hand stamps the time; a later
// one keeps the earlier stamp, so that time spent since then is not lost. Cost 1 from a part hand
// gives "stamina = stamina - 1".
std::string ticketsSpent(int cost, bool fromFullHand)
{
    if (fromFullHand)
        return TextFormat::format("stamina = stamina - %d, stamina_consumed_time = %d",
                                  {cost, static_cast<int>(engine::currentTime())});
    return TextFormat::format("stamina = stamina - %d", {cost});
}

} // namespace

void Arena::setBattleButtons(int stamina)
{
    engine::Layer* layer = ArenaWidgets::freshLayer(this, "battleButtonsLayer");
    const engine::Size visible = layer->getContentSize();

    const bool pvp = Common::getInstance()->mArenaMode == 3;
    Button* battle = ArenaWidgets::button(pvp ? "btn_arenabattle_vs.png" : "btn_arenabattle.png",
                                          [this] { startBattle(); });
    battle->setPosition(Vec2(0.215f * visible.width, 0.353f * visible.height));
    // PVP needs three tickets and loaded opponents, the other kinds a single ticket. A PVP layer
    // built before the opponents are in therefore starts with its button off.
    battle->setEnabled(pvp ? stamina > 2 && mPVPLoadedFlag : stamina > 0);
    layer->addChild(battle, 0, "normalBattleButton");
    const Vec2 second(0.705f * visible.width, battle->getPosition().y);
    if (pvp) {
        addPVPBoard(layer, second);
        return;
    }

    const int seconds = autoBattleSeconds();
    Common::getInstance()->mAutoBattleSeconds = static_cast<float>(seconds);
    Button* autoBattle = ArenaWidgets::button("btn_arenabattle_auto.png", [this] { startAutoBattle(); });
    autoBattle->setPosition(second);
    autoBattle->setEnabled(stamina > 2);
    layer->addChild(autoBattle, 0, "autoBattleButton");
    const engine::Size size = autoBattle->getContentSize();
    Label* label = ArenaWidgets::label(std::to_string(seconds), 16);
    label->setPosition(0.425f * size.width, 0.78f * size.height);
    autoBattle->addChild(label, 1, "autoSecondsText");
}

void Arena::addPVPBoard(engine::Node* layer, const Vec2& position)
{
    Common* common = Common::getInstance();
    Sprite* board = ArenaWidgets::sprite("bord_arenabattle_name.png");
    board->setPosition(position);
    layer->addChild(board, 0, "statsBG");
    const engine::Size size = board->getContentSize();

    std::string name = UD::loadString("UserName");
    if (name.empty())
        name = common->getText(124);
    Label* nameLabel = ArenaWidgets::label(name, 20);
    nameLabel->setAnchorPoint(Vec2(0, 0.5f));
    nameLabel->setPosition(0.09f * size.width, 0.63f * size.height);
    board->addChild(nameLabel, 1, "userNameText");

    // Its own text is too small to read: the box shows as a button over the name.
    EditBox* box = EditBox::create(engine::Size(140, 50), "btn_arena_namechange.png");
    box->setFontSize(1);
    box->setText(name);
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    box->setDelegate(this);
    box->setPosition(Vec2(0.72f * size.width, nameLabel->getPosition().y));
    board->addChild(box, 1, "nameBox");

    Common::IntMap record = common->getCurrentPVPRecord();
    Label* recordLabel = ArenaWidgets::label(common->formatText(126, {record["win"], record["lose"], record["point"]}), 16);
    recordLabel->setAnchorPoint(Vec2(0, 0.5f));
    recordLabel->setPosition(nameLabel->getPosition().x, 0.29f * size.height);
    board->addChild(recordLabel, 1, "recordText");
}

void Arena::startBattle()
{
    const int kind = Common::getInstance()->mArenaMode;
    ActivityAccessor::doFunctionWithArg("GAIEvent", "arena",
                                        kind == 1   ? "arenadaily_battle"
                                        : kind == 3 ? "arenapvp_battle"
                                                    : "arena_battle",
                                        "", "");
    // Read anew, since the count the button was drawn with may be out of date. A missing row reads
    // as 0 and ends here.
    const int stamina = userParameter("stamina");
    const int cost = kind == 3 ? 3 : 1;
    if (stamina < cost)
        return;
    WXSqlite* db = WXSqlite::getInstance();
    // Read before the spending, which may overwrite it: the give-back below needs the old time as
    // well as the old count.
    const int consumed = userParameter("stamina_consumed_time");
    if (!db->updateData("user_parameter", ticketsSpent(cost, stamina >= TicketClock::MAX_TICKETS), "id = 1"))
        return;
    if (kind == 3 && !bookPVPStart()) {
        // No battle without its record: the tickets go back as they were.
        engine::log("Arena: the PVP record was not written, the tickets are given back");
        db->updateData("user_parameter",
                       TextFormat::format("stamina = %d, stamina_consumed_time = %d", {stamina, consumed}), "id = 1");
        return;
    }
    if (kind != 3)
        setStamina();
    enterFight(2);
}

// The loss is written before the fight, so one that is broken off stands as lost. From 5 points it
// stores 4 and clears the flag; from 0 it stores 0 and sets it. The flag tells a loss that cost
// nothing from one that took the last point, as both leave 0 behind.
bool Arena::bookPVPStart()
{
    const int point = Common::getInstance()->getCurrentPVPRecord()["point"];
    const bool zero = point < 1;
    UD::saveBool("PVPPointZeroFlag", zero);
    return WXSqlite::getInstance()->updateData(
        "arena_pvp", TextFormat::format("point = %d, lose = lose + %d", {zero ? 0 : point - 1, 1}), "id = 1");
}

// Takes the whole hand at once, so a hand short of full is turned away even if the button was
// drawn enabled. The count is set to 0 outright, and the time is stamped without a test because
// the hand was full.
void Arena::startAutoBattle()
{
    if (userParameter("stamina") < TicketClock::MAX_TICKETS)
        return;
    const bool written = WXSqlite::getInstance()->updateData(
        "user_parameter",
        TextFormat::format("stamina = 0, stamina_consumed_time = %d", {static_cast<int>(engine::currentTime())}),
        "id = 1");
    if (written) {
        setStamina();
        enterFight(3);
    }
    ActivityAccessor::doFunctionWithArg("GAIEvent", "arena",
                                        Common::getInstance()->mArenaMode == 1 ? "arenadaily_auto" : "arena_auto", "",
                                        "");
}

// The one button ends the program, so the popup offers no way back to the arena. charaID goes into
// the message to tell which character was not found.
void Arena::setRestartConfirmationPopup(int charaID)
{
    Common* common = Common::getInstance();
    engine::LayerColor* popup = Popup::addCover(this);
    popup->setLocalZOrder(OVERLAY_Z);
    popup->setName("restartConfirmationPopup");
    Sprite* frame = ArenaWidgets::messageFrame(popup, common->getText(127), common->formatText(128, {charaID}));
    const engine::Size size = frame->getContentSize();
    // The resource set is older than the server's: only a restart brings the missing rows.
    Button* yes = ArenaWidgets::button("btn_yes.png", [] { Director::getInstance()->end(); });
    yes->setPosition(Vec2(0.5f * size.width, 0.2f * size.height));
    frame->addChild(yes, 1, "yesButton");
}
