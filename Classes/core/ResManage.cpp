/*
 * Runs the start-up screen and, when a login bonus is due, its board and claim. onEnter() shows
 * the splash and adds ResServer, which later calls gotoNext() to choose between the opening, the
 * home screen and the board. The board draws the balances and the day pictures, and its button
 * hands today's row to claim(), which writes reward and claim record in one transaction. The
 * settings keys "LoginBonusNum", "LoginBonusDate" and "LoginBonusJudged" steer all this, and
 * restoreReceivedKeys() brings them back in line with the database record when they have fallen
 * behind.
 */
#include "ResManage.h"

#include "Common.h"
#include "Opening.h"
#include "ResServer.h"
#include "Sound.h"
#include "UD.h"
#include "Wallet.h"
#include "WXSqlite.h"
#include "home/Main.h"
#include "home/WebViewADLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

const Color4B kOutline(60, 27, 2, 255);

// Reward kinds of the "loginbonus" table.
constexpr int kRewardCoin = 1;
constexpr int kRewardDiamond = 2;
constexpr int kRewardCrystal = 3;

struct Currencies {
    int coin = 0;
    int diamond = 0;
    int crystal = 0;
};

// A column of a selected row, 0 when it is NULL or not there.
int valueOf(const WXSqlite::Row& row, const char* column)
{
    auto it = row.find(column);
    return it == row.end() ? 0 : it->second;
}

// Without a player row all three amounts stay 0, so the board still draws.
Currencies readCurrencies()
{
    Currencies amounts;
    auto rows = WXSqlite::getInstance()->selectData("coin, diamond, crystal", "user_parameter", "id = 1");
    if (rows.empty())
        return amounts;
    amounts.coin = valueOf(rows.front(), "coin");
    amounts.diamond = valueOf(rows.front(), "diamond");
    amounts.crystal = valueOf(rows.front(), "crystal");
    return amounts;
}

void fadeToMain()
{
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Main::createScene()));
}

// The claim's record in the player database, written in the reward's own transaction: the
// settings keys after it may be lost to a kill, the record and the reward never apart.
const char* const kClaimTable
    = "CREATE TABLE IF NOT EXISTS login_bonus (id INTEGER PRIMARY KEY, date INTEGER NOT NULL, day INTEGER NOT NULL)";

// A date of 0 stands for no recorded claim; restoreReceivedKeys() relies on it.
struct ClaimRecord {
    int date = 0;
    int day = 0;
};

ClaimRecord lastClaim()
{
    ClaimRecord record;
    auto rows = WXSqlite::getInstance()->selectData("date, day", "login_bonus", "id = 1");
    if (rows.empty())
        return record;
    record.date = valueOf(rows.front(), "date");
    record.day = valueOf(rows.front(), "day");
    return record;
}

// The settings keys of a received day, as the claim leaves them.
void recordReceived(int day, int judged)
{
    // The day stored here is the count from which todayFor() works out the next one. Setting
    // "LoginBonusJudged" back to 0 makes gotoNext() pass over the board until a new bonus is
    // judged.
    UD::saveInt("LoginBonusNum", day);
    UD::saveString("LoginBonusDate", std::to_string(judged));
    UD::saveInt("LoginBonusJudged", 0);
}

} // namespace

Scene* ResManage::createScene()
{
    Scene* scene = Scene::create();
    scene->setName("ResManage");
    scene->addChild(ResManage::create());
    return scene;
}

ResManage* ResManage::create()
{
    auto* layer = new ResManage();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ResManage::init()
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    return true;
}

void ResManage::onEnter()
{
    Layer::onEnter();
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* splash = Sprite::create("splash.png");
    splash->setPosition(visible.width / 2, visible.height / 2);
    // The tag lets gotoNext() find the splash again and hide it behind the board.
    addChild(splash, 0, TAG_SPLASH);
    // The order 109 keeps the updater above everything the board adds later, which goes no higher
    // than 108.
    addChild(ResServer::create(), 109);
}

// The checks run in a fixed order, and the first that applies decides. Without the agreement
// nothing happens and the screen stays; a "TutorialID" of 0 leads to the opening; no judged bonus
// or an empty table leads home. Only past all of these is the board built on this layer.
void ResManage::gotoNext()
{
    if (UD::loadInt("AgreementYes") != 1)
        return;
    if (UD::loadInt("TutorialID") == 0) {
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Opening::createScene()));
        return;
    }
    // The value is both flag and date: below 1 no bonus is due, otherwise it is the date that
    // claim() records.
    const int judged = UD::loadInt("LoginBonusJudged");
    if (judged < 1) {
        fadeToMain();
        return;
    }
    // Without a table there is no day to grant: no board.
    if (Common::getInstance()->getCSV("loginbonus").empty()) {
        log("loginbonus table is empty");
        fadeToMain();
        return;
    }

    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* background = Sprite::create("bg/bg_8.png");
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, 2, TAG_BOARD_BG);
    Sprite* frame = Sprite::create("frame_login_presentget.png");
    frame->setPosition(visible.width / 2, visible.height / 2);
    addChild(frame, 2);
    if (Node* splash = getChildByTag(TAG_SPLASH))
        splash->setVisible(false);

    // The currency frames must exist before the button can be pressed, since claim() writes the
    // new balance into them.
    setCoinAndDiamondAndCrystal();
    const std::vector<std::string> row = setLoginBonus();
    // The row is wrapped as a table of one line so that Common::cell can read it. Its columns are
    // day, reward kind and amount: a row of 3, 2, 50 grants 50 diamonds on day 3.
    const int day = stoi(Common::cell({ row }, 0, 0));
    const int kind = stoi(Common::cell({ row }, 0, 1));
    const int amount = stoi(Common::cell({ row }, 0, 2));
    log("present : %i , %i, %i", day, kind, amount);

    addChild(WebViewADLayer::create(Vec2(visible.width / 2, 0)), 108);

    auto* button = ui::Button::create("btn_arenapresentget.png", "btn_arenapresentget.png");
    button->setPosition(Vec2(visible.width / 2, visible.height * 0.3f));
    // Day, kind, amount and date are captured by value because the handler runs long after this
    // method has returned.
    button->addTouchEventListener([this, day, kind, amount, judged](Ref* sender, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED)
            return;
        auto* pressed = static_cast<ui::Button*>(sender);
        // Switched off before the claim starts, so a second tap during the second before the fade
        // cannot claim again.
        pressed->setTouchEnabled(false);
        pressed->setVisible(false);
        claim(day, kind, amount, judged);
    });
    addChild(button, 100, "btnClaim");
}

void ResManage::restoreReceivedKeys()
{
    // The database record is the authority here, as it was committed together with the reward. The
    // settings are changed only when they are older than it.
    const ClaimRecord claimed = lastClaim();
    if (claimed.date == 0)
        return;
    // Not through Common: the tables may be about to be replaced by the update.
    const std::string last = UD::loadString("LoginBonusDate");
    // The dates are compared as numbers. With 100 in the settings and 101 recorded the keys are
    // rewritten; with 101 or more they are left alone, so a newer state is not set back. An empty
    // setting counts as older than any record.
    if (!last.empty() && std::strtoll(last.c_str(), nullptr, 10) >= claimed.date)
        return;
    log("login bonus of %i was received already", claimed.date);
    recordReceived(claimed.day, claimed.date);
}

// Grants the reward in three stages: the switch picks column, frame and new balance, the
// transaction writes reward and record, and after its success the label and the settings follow.
// The way home is taken in either case, so a failed write does not hold the player on the board.
void ResManage::claim(int day, int kind, int amount, int judged)
{
    const Currencies before = readCurrencies();
    Sound::playSE("se_gacha_get_4");

    // Finds the label by the frame's tag and the label's name as set in
    // setCoinAndDiamondAndCrystal(), and does nothing when either is not there.
    auto showAmount = [this](int frameTag, const char* name, int value) {
        Node* frame = getChildByTag(frameTag);
        auto* label = frame ? frame->getChildByName<Label*>(name) : nullptr;
        if (!label)
            return;
        label->setString(std::to_string(value));
        label->setTextColor(Color4B::WHITE);
    };
    // The label inside each currency frame bears its column's name.
    const char* column = nullptr;
    int frameTag = 0;
    // The balance for the label is worked out from the amounts read above, while the database does
    // its own addition through Wallet::sqlAdd. A change to one sum has to be made in the other
    // too.
    int shown = 0;
    switch (kind) {
    case kRewardCoin:
        column = "coin";
        frameTag = TAG_COIN_FRAME;
        shown = Wallet::add(before.coin, amount);
        break;
    case kRewardDiamond:
        column = "diamond";
        frameTag = TAG_DIAMOND_FRAME;
        shown = Wallet::add(before.diamond, amount);
        break;
    case kRewardCrystal:
        column = "crystal";
        frameTag = TAG_CRYSTAL_FRAME;
        shown = Wallet::add(before.crystal, amount);
        break;
    // The column stays null, which leaves out the UPDATE and the label but not the record.
    default:
        break; // an unknown kind grants nothing but still counts as received
    }
    const std::string date = std::to_string(judged);
    // The order of the statements matters. The table comes first because the UPDATE already looks
    // into it, and the record comes last: written before the UPDATE, it would make NOT EXISTS
    // false and the reward would never be granted.
    std::vector<std::string> statements { kClaimTable };
    // Granted only when this date is not recorded yet, whoever asks.
    if (column)
        statements.push_back("UPDATE user_parameter SET " + Wallet::sqlAdd(column, amount) + " WHERE id = 1 AND NOT EXISTS (SELECT 1 FROM login_bonus WHERE id = 1 AND date = " + date + ")");
    // The id is fixed at 1, so each claim replaces the one before and the table holds just the
    // latest.
    statements.push_back(
        "INSERT OR REPLACE INTO login_bonus (id, date, day) VALUES (1, " + date + ", " + std::to_string(day) + ")");
    // A failed write grants and records nothing: the board comes again at the next start.
    if (WXSqlite::getInstance()->runInTransaction("login_bonus", statements)) {
        if (column)
            showAmount(frameTag, column, shown);
        // Written after the transaction has succeeded. If the program ends in between,
        // restoreReceivedKeys() can rebuild the keys from the record.
        recordReceived(day, judged);
    }
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] { fadeToMain(); }), nullptr));
}

void ResManage::setCoinAndDiamondAndCrystal()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    const Currencies amounts = readCurrencies();

    Sprite* footer = Sprite::create("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width / 2, 100);
    addChild(footer, 100);

    // Adds one currency frame with its amount. labelX is a share of the frame's width and marks
    // the label's right edge, so longer numbers grow to the left: at 0.77 in a frame 200 wide the
    // digits end at x = 154.
    auto addFrame
        = [this](const char* picture, float x, float y, int tag, const char* labelName, float labelX, int value) {
              Sprite* frame = Sprite::create(picture);
              frame->setPosition(x, y);
              addChild(frame, 100, tag);
              Label* label = Label::createWithTTF(std::to_string(value), "font/LOGOG_UG.TTF", 24);
              label->enableOutline(kOutline, 3);
              label->setAnchorPoint(Vec2(1, 0.5f));
              const Size box = frame->getContentSize();
              label->setPosition(box.width * labelX, box.height / 2);
              label->setName(labelName);
              frame->addChild(label);
              return frame;
          };
    Sprite* coin
        = addFrame("header_frame_coin.png", visible.width * 0.18f, 150, TAG_COIN_FRAME, "coin", 0.77f, amounts.coin);
    // The height is taken from the coin frame, so moving that one moves all three.
    Sprite* crystal = addFrame("header_frame_crystal.png", visible.width * 0.545f, coin->getPositionY(),
        TAG_CRYSTAL_FRAME, "crystal", 0.75f, amounts.crystal);
    // Names the frame; the label inside keeps the name "crystal", and the frame itself is looked
    // up by its tag.
    crystal->setName("crystalBG");
    addFrame("header_frame_jewel.png", visible.width * 0.865f, coin->getPositionY(), TAG_DIAMOND_FRAME, "diamond",
        0.692f, amounts.diamond);
}

// For a table of 10 rows, 3 days received give day 4, 9 give day 10, and 10 give day 1 again. With
// at least one row the result is a valid day of the table.
int ResManage::todayFor(int received, int rows)
{
    // A count below 0 can only come from a damaged settings file: start the table again.
    if (received <= 0 || received + 1 > rows)
        return 1;
    return received + 1;
}

std::vector<std::string> ResManage::setLoginBonus()
{
    const Common::Table rows = Common::getInstance()->getCSV("loginbonus");
    // todayFor() answers 1 even for no rows, so the lookup at the end would reach into an empty
    // table without this return.
    if (rows.empty())
        return {};
    const Size visible = Director::getInstance()->getVisibleSize();
    const int today = todayFor(UD::loadInt("LoginBonusNum"), static_cast<int>(rows.size()));

    int column = 0;
    int line = 0;
    char picture[64];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int id = stoi(Common::cell(rows, static_cast<int>(r), 0));
        std::snprintf(picture, sizeof picture, "login/loginbonus_%i.png", id);
        const Vec2 place(visible.width * 0.18f + column * 103, visible.height * 0.752f - line * 133);
        Sprite* dayPicture = Sprite::create(picture);
        dayPicture->setPosition(place);
        dayPicture->setScale(0.725f);
        addChild(dayPicture, 100);

        // Stamps go by the id in the table, while the row returned at the end goes by position.
        // The two agree only if the table lists its days as 1, 2, 3 and so on without gaps.
        if (id <= today) {
            Sprite* stamp = Sprite::create("icon_presentget.png");
            stamp->setPosition(place);
            stamp->setScale(0.725f);
            stamp->setOpacity(0);
            addChild(stamp, 101);
            if (id == today) {
                // Today's stamp starts invisible at five times its size, appears after half a
                // second and shrinks onto the picture, with the sound as it lands. Stamps of
                // earlier days are simply shown.
                stamp->setScale(5.0f);
                stamp->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.02f),
                    ScaleTo::create(0.2f, 0.725f), CallFunc::create([] { Sound::playSE("se_gacha_get_1"); }), nullptr));
                Sprite* large = Sprite::create(picture);
                large->setPosition(visible.width * 0.5f, visible.height * 0.42f);
                addChild(large, 100);
            } else {
                stamp->setOpacity(255);
            }
        }
        if (++column > 4) {
            column = 0;
            line = 1;
        }
    }
    // Row `today` - 1 exists: today lies between 1 and the number of rows.
    return rows[static_cast<std::size_t>(today - 1)];
}

// The whole scene is replaced, so onEnter() runs on a new layer and adds a new ResServer. The
// callback captures nothing and does not depend on this layer.
void ResManage::retry()
{
    runAction(Sequence::create(DelayTime::create(1.0f),
        CallFunc::create([] { Director::getInstance()->replaceScene(ResManage::createScene()); }), nullptr));
}

int ResManage::stoi(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}
