/*
 * Draws one owned item or material with its picture, count and price on top of what
 * MainTableViewCell provides. setup swaps in the labels once, and updateInfo fills them each time
 * the cell is given a row.
 */
#include "Town/ItemTableViewCell.h"

#include "Town/Common/CSUtils.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

void ItemTableViewCell::setup()
{
    MainTableViewCell::setup();
    // Without a layout there are no labels to replace.
    if (!mLayout)
        return;
    replaceTitleAndDetail(32);
    CSUtils::replaceLabel(mLayout, "OwnNumberLabel", false);
    CSUtils::replaceLabel(mLayout, "PriceLabel", false);
}

std::string ItemTableViewCell::getCsbName() const
{
    return "csb/ItemCellLayer.csb";
}

void ItemTableViewCell::updateInfo(const engine::ValueMap& record, int count)
{
    // ItemLayer passes an empty record for rows that stand for no thing; a refusal here leaves the
    // labels unwritten.
    if (!showRecord(record))
        return;
    showTitle(kesh::Row::getString(record, "name"));
    setText(mLayout, "DetailLabel", kesh::Row::getString(record, "detail"));
    // The folder follows the id, as everywhere else in the town.
    std::string id = kesh::Row::getString(record, "id");
    if (auto* picture = CSUtils::getSprite(mLayout, "ItemSprite"))
        picture->setTexture(kesh::GameData::picturePath(id, kesh::Row::getString(record, "image_name")));
    char text[64];
    std::snprintf(text, sizeof text, "所持数%d", count);
    setText(mLayout, "OwnNumberLabel", text);
    // The price of a single piece, from the same field that ItemLayer credits per tap.
    std::snprintf(text, sizeof text, "%dG/1個", kesh::Row::getInt(record, "sell_price"));
    setText(mLayout, "PriceLabel", text);
}
