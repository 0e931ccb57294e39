/*
 * Fills one mission row from its record and switches its two marks. setup prepares the labels
 * first, updateInfo then writes into them, and both marks are skipped when the layout failed to
 * load.
 */
#include "Town/StoryTableViewCell.h"

#include "Town/Common/CSUtils.h"
#include "Town/Common/Row.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

void StoryTableViewCell::setup()
{
    MainTableViewCell::setup();
    if (!mLayout)
        return;
    replaceTitleAndDetail(32);
}

std::string StoryTableViewCell::getCsbName() const
{
    return "csb/StoryCellLayer.csb";
}

void StoryTableViewCell::updateInfo(const engine::ValueMap& record, bool cleared)
{
    if (!showRecord(record))
        return;
    setText(mLayout, "TitleLabel", kesh::Row::getString(record, "name"));
    setText(mLayout, "DetailLabel", kesh::Row::getString(record, "detail"));
    if (auto* cat = CSUtils::getSprite(mLayout, "CharaSprite")) {
        char frame[64];
        // Character 7 gives "special_chara7_1.png" while the mission is open and
        // "special_chara7_2.png" once it is cleared.
        std::snprintf(frame, sizeof frame, "special_chara%d_%d.png", kesh::Row::getInt(record, "character_id"),
            cleared ? 2 : 1);
        cat->setSpriteFrame(frame);
        const auto& size = cat->getContentSize();
        // Fits the picture into 180 by 160 without distortion: one of 360 by 160 gets min(0.5, 1)
        // = 0.5. An empty size is skipped, as it would divide by zero.
        if (size.width > 0 && size.height > 0)
            cat->setScale(std::min(180 / size.width, 160 / size.height));
    }
    setClearSpriteVisible(cleared);
}

void StoryTableViewCell::setClearSpriteVisible(bool visible)
{
    if (auto* stamp = mLayout ? CSUtils::getSprite(mLayout, "CleardSprite") : nullptr)
        stamp->setVisible(visible);
}

void StoryTableViewCell::setNewIconVisible(bool visible)
{
    if (auto* mark = mLayout ? CSUtils::getSprite(mLayout, "NewIconSprite") : nullptr)
        mark->setVisible(visible);
}
