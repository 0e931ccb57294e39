/*
 * Turns a building record into a shop row. setup replaces the labels that updateInfo fills by
 * name; the title comes from the record itself, the picture and the figures from the building's
 * level 1 entry, and the button's look and the new mark from the player's data. Filling a row also
 * changes that data, because it marks the building as checked.
 */
#include "Town/ShopTableViewCell.h"

#include "Town/Common/CSUtils.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cstdio>

void ShopTableViewCell::setup()
{
    MainTableViewCell::setup();
    if (!mLayout)
        return;
    CSUtils::replaceLabel(mLayout, "TitleLabel", true);
    CSUtils::replaceLabel(mLayout, "PriceLabel", false);
    CSUtils::replaceLabel(mLayout, "PlusCatNumberLabel", false);
    CSUtils::replaceLabel(mLayout, "CoinParMinuteLabel", false);
}

std::string ShopTableViewCell::getCsbName() const
{
    return "csb/ShopCellLayer.csb";
}

void ShopTableViewCell::updateInfo(const engine::ValueMap& record)
{
    if (!showRecord(record))
        return;
    setText(mLayout, "TitleLabel", kesh::Row::getString(record, "name"));
    int id = kesh::Row::getInt(record, "id");
    auto level = kesh::GameData::getInstance()->getBuildingInfo(id, 1);
    if (level.empty()) {
        engine::log("[ERROR] no building info");
        return;
    }
    std::string image = kesh::Row::getString(level, "image_name");
    // The "_0" picture is preferred; "_1" takes over when that file does not exist.
    std::string picture = "map/" + image + "_0.png";
    if (!engine::FileUtils::getInstance()->isFileExist(picture))
        picture = "map/" + image + "_1.png";
    if (auto* sprite = CSUtils::getSprite(mLayout, "ItemSprite")) {
        sprite->setTexture(picture);
        const auto& size = sprite->getContentSize();
        // The smaller ratio fits the picture into 170 by 120 undistorted: 340 by 200 gives
        // min(0.5, 0.6) = 0.5, hence 170 by 100. The size check prevents a division by zero.
        if (size.width > 0 && size.height > 0)
            sprite->setScale(std::min(170 / size.width, 120 / size.height));
    }
    setText(mLayout, "PriceLabel", std::to_string(kesh::Row::getInt(level, "price")) + "G");
    char text[64];
    std::snprintf(text, sizeof text, "＋%d人", kesh::Row::getInt(level, "plus_cat_number"));
    setText(mLayout, "PlusCatNumberLabel", text);
    setText(mLayout, "CoinParMinuteLabel", kesh::GameData::getBuildingCoinParTime(level));
    auto* user = kesh::UserData::getInstance();
    // Opacity is set in both cases, so a cell that showed a bought building does not stay dimmed
    // for the next one.
    if (mActionButton)
        mActionButton->setOpacity(user->isBoughtBuilding(id) ? 120 : 255);
    // Read before the building is marked below, so the mark is visible on this first showing and
    // gone at the next update.
    bool seen = user->didBuildingCheck(id);
    if (auto* mark = CSUtils::getSprite(mLayout, "NewIconSprite"))
        mark->setVisible(!seen);
    if (!seen)
        user->setBuildingChecked(id);
}
