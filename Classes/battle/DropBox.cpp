/*
 * Rolls and pays out battle drops and plays their box animations. An item goes from the roll to
 * its database write or coin payment, then to a landing box, whose end callback lets the scene
 * open it and later close it. The reward box takes the same path without a roll, guarded by a step
 * value that the scene holds. Between landing and opening, the box's tag is what tells which item
 * or reward it carries.
 */
#include "battle/DropBox.h"

#include "battle/BattleTableColumns.h"
#include "battle/CommentBox.h"
#include "battle/rules/DropRolls.h"

#include "Common.h"
#include "Sound.h"
#include "WXSqlite.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

namespace {

// The reward's box and icon stand above the party's cards and the board's cover.
constexpr int Z_REWARD = 104;

// Passed to DropRolls::itemCandidates as its way of turning a table cell into a number.
int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

// The row of item `id` in "item_master", or -1.
int itemRow(const Common::Table& master, int id)
{
    for (std::size_t row = 0; row < master.size(); ++row)
        if (Common::getInstance()->cellInt(master, static_cast<int>(row), DropRolls::ItemId) == id)
            return static_cast<int>(row);
    return -1;
}

// Shared by both kinds of box: the landing animation plays once and `landed` runs at its end. The
// tag must be set here, since the opening step works out the contents from it.
ss::Player* landingBox(Node* layer, Vec2 at, int z, int tag, const DropBox::Callback& landed)
{
    ss::ResourceManager::getInstance()->addData("ss/drop/ss_drop_box/ss_drop_box.ssbp");
    auto* box = ss::Player::create();
    box->setData("ss_drop_box");
    box->play("ss_drop/box1", 1);
    box->setScale(0.5f);
    box->setPosition(at);
    box->setPlayEndCallback(landed);
    layer->addChild(box, z, tag);
    return box;
}

// The box opens and `picture` rises out of it (named `name`); the comment with `text` follows
// once the picture has gone.
void openBox(const DropBox::Scene& scene, ss::Player* box, const std::string& picture, int z, const std::string& name,
    const std::string& text, const DropBox::Callback& opened)
{
    box->play("ss_drop/box1_open", 1);
    // The opening's callback takes the place of the landing's, so the end of this animation does
    // not run the landing step again.
    box->setPlayEndCallback(opened);
    Sound::playSE("se_box1_open");
    auto* icon = Sprite::create(picture);
    icon->setVisible(false);
    icon->setScale(0.7f);
    icon->setPosition(box->getPosition());
    scene.layer->addChild(icon, z, name);
    CommentBox::showAfterRise(scene.layer, icon, text, scene.commentHeight);
}

} // namespace

bool DropBox::dropItem(const Scene& scene, Vec2 at, const std::function<void(ss::Player*, bool)>& landed)
{
    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("item_master");
    const auto candidates = DropRolls::itemCandidates(master, common->mStageType, common->mStageID, readInt);
    const int id = DropRolls::rollItem(candidates, common->mItemDropRate);
    // An id of 0 is the roll's answer for no drop.
    if (id == 0)
        return false;
    auto* db = WXSqlite::getInstance();
    const bool owned = !db->selectData("id", "item", "id = " + std::to_string(id)).empty();
    // No box plays without its row: the insert logs its own failure.
    if (!owned && !db->insertData("item", "id, level", std::to_string(id) + ", 0"))
        return false;
    // The payout happens before the box is even shown, so the animation only reports it and
    // cutting it short loses nothing.
    if (owned)
        common->changeCoin(true, common->cellInt(master, itemRow(master, id), ItemMasterDrop::Coins));
    else
        common->setMissionProgress(3, 1);
    // `owned` travels with the callback because it cannot be looked up later: by the time the box
    // opens, the item has a row in either case.
    landingBox(scene.layer, at, 0, TAG_ITEM + id, [landed, owned](ss::Player* box) { landed(box, owned); });
    Sound::playSE("se_box1");
    return true;
}

void DropBox::openItem(const Scene& scene, ss::Player* box, bool owned, const Callback& opened)
{
    auto* common = Common::getInstance();
    const Common::Table master = common->getCSV("item_master");
    // Undoes the tag given at landing: for item 7 the tag is 13007, and 13007 - 13000 gives 7
    // again.
    const int row = itemRow(master, box->getTag() - TAG_ITEM);
    const std::string name = Common::cell(master, row, ItemMasterDrop::Name);
    const std::string text = owned ? common->formatText(61, { name, Common::cell(master, row, ItemMasterDrop::Coins) })
                                   : common->formatText(25, { name });
    openBox(scene, box, "item/item_" + Common::cell(master, row, ItemMasterDrop::Picture) + ".png", 0, "dropItem", text,
        opened);
}

void DropBox::dropReward(const Scene& scene, const Callback& landed)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    // The + 1 picks the first "shop_kakin" row, counted from 1.
    landingBox(scene.layer, Vec2(visible.width * 0.28f, visible.height * 0.56f), Z_REWARD, TAG_REWARD + 1, landed);
}

void DropBox::openReward(const Scene& scene, ss::Player* box, const Callback& opened)
{
    auto* common = Common::getInstance();
    // Tag 14001 gives row 1: the picture name uses that 1, while the table cell is read at index
    // 0.
    const int row = box->getTag() - TAG_REWARD;
    const std::string reward = Common::cell(common->getCSV("shop_kakin"), row - 1, 3);
    openBox(scene, box, "shopitem/shopitem_" + std::to_string(row) + ".png", Z_REWARD, "rewardIcon",
        common->formatText(25, { reward }), opened);
}

void DropBox::closeItem(ss::Player* box, bool& dropping)
{
    box->removeFromParent();
    dropping = false;
}

bool DropBox::closeReward(ss::Player* box, RewardStep& step)
{
    // Only the first call after the opening passes. A repeated callback finds Opened and leaves
    // before touching the box, so the scene change follows once.
    if (step != RewardStep::Opening)
        return false;
    step = RewardStep::Opened;
    box->removeFromParent();
    return true;
}
