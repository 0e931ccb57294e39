/*
 * Turns a character id into an animation path, falls back to "0" when that path does not resolve,
 * and builds a looping player; id "12" gives "ss/chara/chara12/chara12.ssbp".
 */
#include "CharaFigure.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"

namespace {

std::string animationFile(const std::string& id)
{
    return "ss/chara/chara" + id + "/chara" + id + ".ssbp";
}

} // namespace

std::string CharaFigure::resolveId(const std::string& id)
{
    if (!ss::ResourceManager::resolvePath(animationFile(id)).empty())
        return id;
    engine::log("figure: no animation file for %s, the placeholder stands in", id.c_str());
    return "0";
}

ss::Player* CharaFigure::createStanding(const std::string& id)
{
    // The data must be registered before setData(), which looks it up by name.
    ss::ResourceManager::getInstance()->addData(animationFile(id), ss::ResourceManager::s_null);
    ss::Player* player = ss::Player::create();
    player->setData("chara" + id);
    player->play("chara" + id + "/stay", 0, 0);
    return player;
}
