/*
 * Finds the kind and level of an owned character in "user_character" and has SkillListLayer::build
 * fill this layer with them.
 */
#include "character/UserCharaSkillListLayer.h"

#include "WXSqlite.h"
#include "character/SkillListLayer.h"

#include "engine/base/Log.h"

UserCharaSkillListLayer* UserCharaSkillListLayer::create(int userCharaId)
{
    auto* layer = new UserCharaSkillListLayer();
    if (!layer->init(userCharaId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

UserCharaSkillListLayer::~UserCharaSkillListLayer() = default;

bool UserCharaSkillListLayer::init(int userCharaId)
{
    if (!Layer::init())
        return false;
    auto rows = WXSqlite::getInstance()->selectData("chara_id, level", "user_character",
                                                    "id = " + std::to_string(userCharaId));
    int charaId = 0;
    int level = 0;
    // Kind and level keep their 0 when the row is missing, and init still succeeds, so create
    // returns a layer and not null.
    if (rows.empty())
        engine::log("skills: no character %d, the list stays empty", userCharaId);
    else {
        charaId = rows[0]["chara_id"];
        level = rows[0]["level"];
    }
    SkillListLayer::build(this, charaId, level);
    return true;
}
