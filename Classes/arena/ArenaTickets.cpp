/*
 * Shows the arena tickets, counts down to the next one and sells a refill for a diamond.
 * setStamina is the centre: it brings the stored count up to date with the clock, rebuilds the
 * strip and sets the battle buttons. The one-second tick calls it again when a ticket is due, and
 * recoverTickets calls it after a purchase. The database row is the shared state, so changes have
 * to be written before setStamina runs.
 */
#include "arena/Arena.h"

#include "arena/ArenaWidgets.h"
#include "arena/rules/TicketClock.h"

#include "ActivityAccessor.h"
#include "Popup.h"
#include "WXSqlite.h"
#include "Wallet.h"
#include "gacha_shop/ShopLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <string>

using engine::Director;
using engine::Label;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Button;

namespace {

// Ties the popup to its close handler, which finds it by this name.
const char* const kRecoveryPopup = "staminaConfirmationPopup";

} // namespace

void Arena::setStamina()
{
    // This method also runs from its own tick and after a purchase. Stopping the old timer first
    // means none keeps running when no further ticket is due.
    if (isScheduled(schedule_selector(Arena::updateStamina)))
        unschedule(schedule_selector(Arena::updateStamina));
    engine::Layer* strip = ArenaWidgets::freshLayer(this, "staminaLayer");
    const engine::Size visible = strip->getContentSize();

    const int diamonds = userParameter("diamond");
    const TicketClock::Refill refill = TicketClock::refill(
        userParameter("stamina"), userParameter("stamina_consumed_time"), engine::currentTime());
    // Applied in list order to the same row, so the last write is the one that remains.
    for (const TicketClock::Write& write : refill.writes) {
        char set[96];
        std::snprintf(set, sizeof set, "stamina = %d, stamina_consumed_time = %d", write.tickets, write.consumed);
        WXSqlite::getInstance()->updateData("user_parameter", set, "id = 1");
    }
    // due is a point in time, not a duration; updateStamina subtracts the clock from it. When it
    // is 0 no timer is started.
    if (refill.due > 0) {
        mNextStaminaTime = refill.due;
        schedule(schedule_selector(Arena::updateStamina), 1.0f);
    }

    const float y = 0.266f * visible.height;
    // With 2 tickets, icons 0 and 1 are lit and those after them are off.
    for (int i = 0; i < TicketClock::MAX_TICKETS; ++i) {
        Sprite* icon = ArenaWidgets::sprite(i < refill.tickets ? "icon_stamina.png" : "icon_stamina_off.png");
        icon->setPosition(0.635f * visible.width + 30 * i, y);
        strip->addChild(icon, 0, "staminaIcon" + std::to_string(i));
    }
    Label* countdown = ArenaWidgets::label(TicketClock::countdownText(refill.remaining), 16);
    countdown->setPosition(0.86f * visible.width, y);
    strip->addChild(countdown, 0, "remainingTimeText");

    Button* plus = ArenaWidgets::button("btn_plus.png", [this] {
        ActivityAccessor::doFunctionWithArg("GAIEvent", "arena", "arena_recovery", "", "");
        setStaminaConfirmationPopup();
    });
    plus->setPosition(Vec2(0.948f * visible.width, y));
    // A refill is offered only when a ticket is missing and at least one diamond is there to pay
    // for it.
    plus->setEnabled(refill.tickets <= TicketClock::MAX_TICKETS - 1 && diamonds >= 1);
    strip->addChild(plus, 0, "plusButton");

    setBattleButtons(refill.tickets);
}

// Counted from the clock on every tick, so a slow or skipped tick changes nothing.
void Arena::updateStamina(float)
{
    const int remaining = static_cast<int>(mNextStaminaTime - engine::currentTime());
    // With a due time of 1000 and a clock of 940, 60 seconds are shown. At 0 or below, setStamina
    // credits what is due and either starts a new countdown or leaves the timer off.
    if (remaining <= 0) {
        setStamina();
        return;
    }
    auto* strip = getChildByName("staminaLayer");
    // Looked up by name on each tick because setStamina replaces the strip and its label, which
    // would leave a stored pointer dangling.
    if (auto* label = strip ? dynamic_cast<Label*>(strip->getChildByName("remainingTimeText")) : nullptr)
        label->setString(TicketClock::countdownText(remaining));
}

void Arena::setStaminaConfirmationPopup()
{
    Common* common = Common::getInstance();
    // Unlike the other popups this one leaves the screen undimmed.
    engine::LayerColor* popup = Popup::addCover(this, 0);
    popup->setLocalZOrder(OVERLAY_Z);
    popup->setName(kRecoveryPopup);
    Sprite* frame = ArenaWidgets::messageFrame(popup, common->getText(71), common->formatText(72, {1}));
    const engine::Size size = frame->getContentSize();
    // Relies on messageFrame naming its heading "titleText"; the two names have to change
    // together.
    const float titleY = frame->getChildByName("titleText")->getPosition().y;

    Sprite* jewel = ArenaWidgets::sprite("header_frame_jewel.png");
    jewel->setPosition(0.79f * size.width, titleY);
    frame->addChild(jewel, 1, "diamondBG");
    const engine::Size jewelSize = jewel->getContentSize();
    Label* count = ArenaWidgets::label(std::to_string(userParameter("diamond")), 24);
    // Anchored at its right edge, so a longer number grows to the left, away from the plus button.
    count->setAnchorPoint(Vec2(1, 0.5f));
    count->setPosition(0.692f * jewelSize.width, 0.5f * jewelSize.height);
    jewel->addChild(count, 0, "diamond");

    // Does nothing when the popup is already gone.
    auto close = [this] {
        if (auto* shown = getChildByName(kRecoveryPopup))
            removeChild(shown);
    };
    Button* shop = ArenaWidgets::button("btn_plus.png", [this, close] {
        close();
        if (auto* layer = ShopLayer::create(1))
            addChild(layer, OVERLAY_Z);
    });
    shop->setAnchorPoint(Vec2(1, 0.5f));
    shop->setPosition(Vec2(jewelSize.width, 0.5f * jewelSize.height));
    jewel->addChild(shop, 0, "plusButton");

    Button* yes = ArenaWidgets::button("btn_yes.png", [this, close] {
        close();
        recoverTickets();
    });
    yes->setPosition(Vec2(0.3f * size.width, 0.2f * size.height));
    frame->addChild(yes, 1, "yesButton");
    Button* no = ArenaWidgets::button("btn_no.png", close);
    no->setPosition(Vec2(0.7f * size.width, yes->getPosition().y));
    frame->addChild(no, 1, "noButton");
}

// The diamonds are read again: the shop may have been used while the popup stood. The tickets
// and the diamond land in one statement, which finds no row without a diamond.
void Arena::recoverTickets()
{
    if (userParameter("diamond") < 1) {
        engine::log("Arena: no diamond for the ticket recovery");
        return;
    }
    // The count is set to 3 rather than raised by 3, so a player with 1 ticket ends with 3, not 4.
    // ChangesRow turns an update without a matching row into a failure, which leaves the display
    // as it was.
    if (!WXSqlite::getInstance()->runInTransaction("user_parameter",
            { { "UPDATE user_parameter SET stamina = 3, " + Wallet::sqlSubtract("diamond", 1)
                    + " WHERE id = 1 AND diamond >= 1",
                WXSqlite::Statement::Check::ChangesRow } }))
        return;
    // The header shows the new count.
    Common::getInstance()->changeDiamond(false, 0);
    // Reads the new count back, redraws the strip and updates the battle buttons.
    setStamina();
}
