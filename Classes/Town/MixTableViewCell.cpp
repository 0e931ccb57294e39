/*
 * Fills one recipe row and switches it between a locked and an unlocked node. setup replaces the
 * labels that are later written by name; updateInfo looks up the mixing method, picks the node by
 * whether the item has been made, and hands a made recipe to showUnlockedNode for its ingredients.
 * As updateInfo can run again on the same cell with another record, it has to undo what the
 * previous one left.
 */
#include "Town/MixTableViewCell.h"

#include "Town/Common/CSUtils.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPlaces = 3;

} // namespace

// Empty places are skipped, so positions in the result need not match place numbers: "a", "", "b"
// gives {"a", "b"}. An id named twice stays in twice, which the count in showUnlockedNode relies
// on.
std::vector<std::string> MixTableViewCell::ingredients(const engine::ValueMap& record)
{
    std::vector<std::string> ids;
    for (int k = 1; k <= kPlaces; ++k) {
        std::string id = kesh::Row::getString(record, CSUtils::numbered("material_id_%d", k));
        if (!id.empty())
            ids.push_back(id);
    }
    return ids;
}

std::string MixTableViewCell::getCsbName() const
{
    return "csb/MixCellLayer.csb";
}

void MixTableViewCell::setup()
{
    MainTableViewCell::setup();
    // The button is the locked or the unlocked one, chosen by updateInfo.
    mActionButton = nullptr;
    if (!mLayout)
        return;
    CSUtils::replaceLabel(mLayout, "TitleLabel", true);
    CSUtils::replaceLabel(mLayout, "PriceLabel", false);
    if (auto* locked = mLayout->getChildByName("LockedNode"))
        if (auto* detail = CSUtils::replaceLabel(locked, "DetailLabel", false))
            detail->setLineHeight(30);
    if (auto* unlocked = mLayout->getChildByName("UnlockedNode")) {
        for (int k = 1; k <= kPlaces; ++k) {
            CSUtils::replaceLabel(unlocked, CSUtils::numbered("NeedNumberLabel%d", k), true);
            CSUtils::replaceLabel(unlocked, CSUtils::numbered("OwnNumberLabel%d", k), false);
        }
    }
}

void MixTableViewCell::updateInfo(const engine::ValueMap& record)
{
    // Cleared ahead of the early returns, so a row that stops there does not keep the previous
    // recipe's answer.
    mLacking = false;
    if (!showRecord(record))
        return;
    std::string id = kesh::Row::getString(record, "id");
    if (id.empty())
        return;
    auto method = kesh::GameData::getInstance()->getMixInfo(kesh::Row::getInt(record, "mix_id"));
    // The price is read from the method and not from the recipe, so without a method the row goes
    // no further.
    if (method.empty())
        return;
    bool made = kesh::UserData::getInstance()->hasItemBeenMade(id);
    showTitle(made ? kesh::Row::getString(record, "name") : "????");
    if (auto* picture = CSUtils::getSprite(mLayout, "ItemSprite")) {
        picture->setTexture("item/" + kesh::Row::getString(record, "image_name") + ".png");
        // White is set as explicitly as black, because the sprite may still carry the colour of
        // the record shown before.
        picture->setColor(made ? engine::Color3B::WHITE : engine::Color3B::BLACK);
    }
    setText(mLayout, "PriceLabel", made ? std::to_string(kesh::Row::getInt(method, "price")) + "G" : "????");
    auto* locked = mLayout->getChildByName("LockedNode");
    auto* unlocked = mLayout->getChildByName("UnlockedNode");
    if (locked)
        locked->setVisible(!made);
    if (unlocked)
        unlocked->setVisible(made);
    auto* shown = made ? unlocked : locked;
    // Must be settled before showUnlockedNode runs, which changes this button's pictures. It is
    // null when the chosen node or its button is absent.
    mActionButton = shown ? CSUtils::getButton(shown, "ActionButton") : nullptr;
    if (made && unlocked)
        showUnlockedNode(unlocked, record);
    else if (locked)
        setText(locked, "DetailLabel", kesh::Row::getString(record, "mix_hint_detail"));
}

// Only ever raises mLacking; updateInfo clears it beforehand.
void MixTableViewCell::showUnlockedNode(engine::Node* node, const engine::ValueMap& record)
{
    auto* user = kesh::UserData::getInstance();
    // Used for counting repeats only. The loop walks the places themselves, so an empty place 2
    // leaves place 3 with its own sprite and labels.
    auto needed = ingredients(record);
    for (int k = 1; k <= kPlaces; ++k) {
        std::string id = kesh::Row::getString(record, CSUtils::numbered("material_id_%d", k));
        auto* sprite = CSUtils::getSprite(node, CSUtils::numbered("NeedItemSprite%d", k));
        // The sprite and both labels of a place are shown or hidden together; one that the layout
        // does not have is skipped.
        for (auto* part : { static_cast<engine::Node*>(sprite), node->getChildByName(CSUtils::numbered("NeedNumberLabel%d", k)),
                 node->getChildByName(CSUtils::numbered("OwnNumberLabel%d", k)) })
            if (part)
                part->setVisible(!id.empty());
        if (id.empty())
            continue;
        auto thing = kesh::GameData::getInstance()->getThingInfo(id);
        if (thing.empty())
            continue;
        if (sprite)
            sprite->setTexture(kesh::GameData::picturePath(id, kesh::Row::getString(thing, "image_name")));
        setText(node, CSUtils::numbered("NeedNumberLabel%d", k), "1個");
        // The owned count is compared with how often the whole recipe names the id. For "a", "a",
        // "b" with one "a" owned, 1 < 2 makes the recipe lacking, although each line asks for just
        // one.
        int owned = user->getNumberOf(id);
        setText(node, CSUtils::numbered("OwnNumberLabel%d", k), CSUtils::numbered("(所持%d個)", owned));
        // A recipe naming an id twice needs it twice.
        if (owned < std::count(needed.begin(), needed.end(), id))
            mLacking = true;
    }
    // Waits for the end of the loop, when mLacking is final. Normal and pressed pictures change
    // together, so pressing the button does not show the other state.
    if (mActionButton) {
        std::string picture = mLacking ? "btn_mix_no.png" : "btn_mix.png";
        mActionButton->loadTextureNormal(picture);
        mActionButton->loadTexturePressed(picture);
    }
}
