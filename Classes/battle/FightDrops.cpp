/*
 * Hands out what enemies leave behind: coins, characters in eggs and items in boxes, along with
 * their animations. Coins are credited as each sprite lands, whereas a character is stored before
 * its egg appears, so the egg only shows what is already owned. An egg goes through two chained
 * end callbacks, drop and then open, with mEggDropping set from the first to the last. Item boxes
 * follow the same kind of chain, but DropBox does the work and is given mItemDropping to keep.
 */
#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/CommentBox.h"
#include "battle/DropBox.h"
#include "battle/FightWidgets.h"
#include "battle/rules/DropRolls.h"
#include "gacha_shop/CharacterStore.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

#include <cmath>

using namespace engine;

namespace {

// A drop's animation player from `file` (data `data`), playing `name` once.
ss::Player* dropPlayer(const std::string& file, const std::string& data, const std::string& name, Vec2 at)
{
    // The file has to be registered before setData() can pick its data by name.
    ss::ResourceManager::getInstance()->addData(file);
    auto* player = ss::Player::create();
    player->setData(data);
    player->play(name, 1);
    player->setScale(0.5f);
    player->setPosition(at);
    return player;
}

} // namespace

void Fight::showCommentBox(const std::string& text)
{
    CommentBox::show(this, text, CommentBox::FIGHT_ACTION_HEIGHT);
}

// Works out the coins for one hit from the enemy's level row, the drop rates and the damage
// against its max HP. With effects cut the whole amount is credited at once; otherwise it is split
// into shares that fly to the coin frame.
void Fight::dropCoins(int index, int damage)
{
    auto* common = Common::getInstance();
    auto& stats = mEnemyCharaStatuses[index];
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(stats["charaID"]));
    // Levels start at 1 and rows at 0, so level 1 reads row 0.
    const int value = common->cellInt(levels, stats["level"] - 1, CharaLevel::Coins);
    const int amount = DropRolls::coinAmount(value, common->mCoinDropRate, common->mFeverFlag,
        common->mFeverCoinDropRate, static_cast<float>(damage), mEnemyCharaBattleStatuses[index]["maxHP"]);
    if (common->mEffectCutFlag) {
        common->changeCoin(true, amount);
        return;
    }
    Node* figure = getChildByTag(TAG_ENEMY_BODY + index);
    if (!figure)
        return;
    const Common::Table coin = common->getCSV("coin");
    const std::vector<int> shares
        = DropRolls::coinShares(amount, common->cellInt(coin, 0, 0), common->cellInt(coin, 0, 1));
    Node* header = getChildByTag(TAG_COIN_FRAME);
    const Vec2 target = header ? Vec2(header->getPositionX() - 80, header->getPositionY()) : Vec2::ZERO;
    for (int share : shares) {
        // The draw is 0 to 50 and its parity picks the side: 7 puts the coin 7 to the left, 8 puts
        // it 8 to the right.
        const uint32_t draw = engine::arc4random() % 51u;
        const float dx = draw % 2 == 1 ? -static_cast<float>(draw) : static_cast<float>(draw);
        auto* sprite = Sprite::create("coin/stage_drop_coin_1.png");
        sprite->setPosition(figure->getPositionX() + dx, figure->getPositionY() - 50);
        addChild(sprite, 101);
        sprite->runAction(Animations::coinAnimation());
        auto* flight = Animations::coinMoveAction(sprite->getPosition(), target);
        sprite->runAction(flight);
        // The flight removes the coin at its end: the credit waits on the layer as long.
        runAction(Sequence::create(DelayTime::create(flight->getDuration()), CallFunc::create([share] {
            Sound::playSE("se_coinget");
            Common::getInstance()->changeCoin(true, share);
        }),
            nullptr));
    }
}

// Rolls for the enemy's character and, on success, stores it first and shows the egg second. A
// failed roll or store leaves without an egg.
void Fight::dropCharacter(int index)
{
    auto* common = Common::getInstance();
    const int charaID = mEnemyCharaStatuses[index]["charaID"];
    if (!DropRolls::rollCharacter(mEnemyCharaBattleStatuses[index]["dropRate"], common->mCharaDropRate,
            common->mFeverFlag, common->mFeverCharaDropRate))
        return;
    // Row, learned skills and book entry land together or not at all.
    std::vector<int> stored;
    if (!CharacterStore::store({ { charaID, 1 } }, CharacterStore::Price {}, &stored) || stored.empty())
        return;
    // This is the id of the new user_character row, not the character's master id.
    const int userCharaID = stored.front();
    common->setMissionProgress(6, 1);

    Node* figure = getChildByTag(TAG_ENEMY_BODY + index);
    auto* egg = dropPlayer("ss/drop/ss_drop_egg/ss_drop_egg.ssbp", "ss_drop_egg", "ss_drop/box2",
        figure ? figure->getPosition() : Vec2::ZERO);
    egg->setPlayEndCallback([this](ss::Player* player) { ssCallbackDropEggDropEnd(player); });
    // The tag carries the row id to the next callback, which subtracts TAG_EGG to get it back: row
    // 42 travels as TAG_EGG + 42.
    addChild(egg, 101, TAG_EGG + userCharaID);
    Sound::playSE("se_box2");
    mEggDropping = true;
}

bool Fight::checkCharaBoxLimit()
{
    // The character box has no limit: no drop is refused.
    return false;
}

// Second stage of the egg: starts the opening and shows a card for the stored character.
void Fight::ssCallbackDropEggDropEnd(ss::Player* egg)
{
    egg->play("ss_drop/box2_open", 1);
    // The callback is replaced before the row is looked up, so even when no row is found the
    // opening still ends in ssCallbackDropEggOpenEnd(), which removes the egg and clears
    // mEggDropping.
    egg->setPlayEndCallback([this](ss::Player* player) { ssCallbackDropEggOpenEnd(player); });
    Sound::playSE("se_box2_open");
    auto rows = WXSqlite::getInstance()->selectData(
        "chara_id, level", "user_character", "id = " + std::to_string(egg->getTag() - TAG_EGG));
    if (rows.empty())
        return;
    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    // Character ids start at 1, so id 1 is row 0 of the master table.
    const int row = rows[0]["chara_id"] - 1;
    const int rarity = common->cellInt(master, row, CharaMasterParty::Rarity);

    auto* card = Sprite::create("box/box_rare_" + std::to_string(rarity) + ".png");
    card->setCascadeOpacityEnabled(true);
    card->setVisible(false);
    card->setScale(0.7f);
    card->setPosition(egg->getPosition());
    addChild(card, 101, "dropCard");
    const Size size = card->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    const std::string icon = "chara/" + Common::cell(master, row, CharaMasterParty::IconId) + ".png";
    // Without an icon file the card is still shown, just with no picture on it.
    if (FileUtils::getInstance()->isFileExist(icon)) {
        auto* picture = Sprite::create(icon);
        picture->setPosition(centre);
        card->addChild(picture, 0, "charaIcon");
    }
    const std::string attribute = Common::cell(master, row, CharaMasterParty::Attribute);
    // Attribute 0 has no frame.
    if (common->stoi(attribute) != 0) {
        auto* frame = Sprite::create("box/box_zokusei_" + attribute + ".png");
        frame->setPosition(centre);
        card->addChild(frame, 1, "attribute");
    }
    auto* level = FightWidgets::label(common->formatText(34, { rows[0]["level"] }), 20, 3);
    level->setAnchorPoint(Vec2(1.0f, 0.5f));
    level->setPosition(size.width * 0.95f, size.height * 0.88f);
    card->addChild(level, 2, "level");
    // At most six stars are drawn, 21.75 apart: rarity 3 gives offsets 0, 21.75 and 43.5, and
    // rarity 8 would still give six.
    for (int star = 0; star < std::min(rarity, 6); ++star) {
        auto* picture = Sprite::create("icon_try.png");
        picture->setScale(0.75f);
        picture->setPosition(size.width * 0.12f + 21.75f * static_cast<float>(star), size.height * 0.12f);
        card->addChild(picture, 2);
    }
    CommentBox::showAfterRise(this, card, common->formatText(6, { Common::cell(master, row, CharaMasterParty::Name) }),
                              CommentBox::FIGHT_HEIGHT);
}

void Fight::ssCallbackDropEggOpenEnd(ss::Player* egg)
{
    egg->removeFromParent();
    mEggDropping = false;
}

DropBox::Scene Fight::boxScene()
{
    return { this, CommentBox::FIGHT_HEIGHT };
}

// The flag is passed to DropBox here and again in ssCallbackDropBoxOpenEnd(), so it spans the box
// from drop to close.
bool Fight::checkItemDrop(Vec2 position)
{
    return DropBox::dropItemFor(this, position, mItemDropping);
}

void Fight::ssCallbackDropBoxDropEnd(ss::Player* box)
{
    DropBox::openItemFor(this, box, false);
}

// Differs from ssCallbackDropBoxDropEnd() only in the last argument, which tells DropBox that the
// item was sold.
void Fight::ssCallbackDropBoxDropSoldEnd(ss::Player* box)
{
    DropBox::openItemFor(this, box, true);
}

void Fight::ssCallbackDropBoxOpenEnd(ss::Player* box)
{
    DropBox::closeItem(box, mItemDropping);
}
