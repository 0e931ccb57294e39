/*
 * Supplies the building blocks of a gacha presentation and keeps no state of its own. What one
 * call adds, a later one finds again through the node tree: the skip picture and the panel by
 * name, the figure's animation by its tag. The order therefore matters: reveal must have run
 * before showPanel has a panel to show or playStay a tagged figure to loop.
 */
#include "gacha_shop/GachaReveal.h"

#include "character/CharaTableColumns.h"
#include "gacha_shop/GachaInfoCard.h"

#include "CharaFigure.h"
#include "Common.h"
#include "Sound.h"
#include "arena/ArenaWidgets.h"

#include "sskit/SS5Player.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

Vec2 centre()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    return Vec2(visible.width * 0.5f, visible.height * 0.5f);
}

// Balls 1 to 5 for rarities 1 to 6: 4 and 5 share a ball.
int ballOf(int rarity)
{
    // 0 stands for no ball, which both name functions turn into an empty animation name.
    if (rarity < 1 || rarity > 6)
        return 0;
    // Rarity 4 gives ball 4, 5 gives 5 - 1 = 4 and 6 gives 5.
    return rarity <= 4 ? rarity : rarity - 1;
}

} // namespace

std::string GachaReveal::ballAnimation(int rarity)
{
    const int ball = ballOf(rarity);
    return ball ? "ss_gacha/ball" + std::to_string(ball) : "";
}

std::string GachaReveal::openingAnimation(int rarity)
{
    const int ball = ballOf(rarity);
    return ball ? "ss_gacha/ball" + std::to_string(ball) + "_open" : "";
}

engine::Layer* GachaReveal::addTouchLayer(engine::Node* owner, const std::function<void()>& onEnded)
{
    auto* layer = engine::Layer::create();
    layer->setContentSize(Director::getInstance()->getVisibleSize());
    owner->addChild(layer, 0, "touchLayer");
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; without it the end of the touch would not be reported to
    // this listener.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The function is copied into the listener, since the caller's reference need not outlive this
    // call.
    listener->onTouchEnded = [onEnded](engine::Touch*, engine::Event*) { onEnded(); };
    // Tied to the layer, the listener takes its turn by the layer's place in the scene and goes
    // when the layer is destroyed.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

void GachaReveal::addSkipPicture(engine::Node* owner)
{
    // The old picture is removed rather than kept, because its place in the drawing order dates
    // from when it was added.
    if (engine::Node* old = owner->getChildByName("gachaSkippable"))
        old->removeFromParent();
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* skip = ArenaWidgets::sprite("txt_gachaskip.png");
    skip->setPosition(visible.width * 0.5f, visible.height * 0.03f);
    owner->addChild(skip, 0, "gachaSkippable");
}

ss::Player* GachaReveal::addOnce(engine::Node* parent, const std::string& file, const std::string& anime,
    const std::string& name, const std::function<void(ss::Player*)>& onEnd)
{
    const std::string key = ss::ResourceManager::getInstance()->addData(file, ss::ResourceManager::s_null);
    ss::Player* player = ss::Player::create();
    // When addData returns no key, keyForPath supplies one for the same file.
    player->setData(key.empty() ? ss::ResourceManager::keyForPath(file) : key);
    player->setStep(GACHA_STEP);
    // The 1 plays the animation a single time, which is what lets the end callback come; playStay
    // passes 0 to loop.
    player->play(anime, 1, 0);
    player->setPosition(centre());
    if (onEnd)
        player->setPlayEndCallback(onEnd);
    parent->addChild(player, 0, name);
    return player;
}

void GachaReveal::reveal(engine::Node* parent, int charaId, int level, int rarity,
    const std::function<void(ss::Player*)>& onWinEnd, const std::function<void()>& onInfo)
{
    Sound::playSE("se_gacha_get_" + std::to_string(rarity));
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* rare = ArenaWidgets::sprite("rare" + std::to_string(rarity) + ".png");
    rare->setPosition(visible.width * 0.5f, visible.height * 0.88f);
    parent->addChild(rare, 0, "rare");

    const Common::Table master = Common::getInstance()->getCSV("chara_master");
    const std::string id = CharaFigure::resolveId(Common::cell(master, charaId - 1, CharaMasterParty::SSId));
    ss::Player* chara = CharaFigure::createStanding(id);
    // Replaces the standing animation the figure was created with; "win" plays once, so that its
    // end can lead on to "stay".
    chara->play("chara" + id + "/win", 1, 0);
    chara->setFlippedX(true);
    chara->setPosition(centre());
    // The tag carries the figure's resolved id to playStay, which has only the player to go by: id
    // 12 becomes tag 12 and later "chara12/stay". Giving the player another tag would break that
    // name.
    chara->setTag(Common::getInstance()->stoi(id));
    chara->setPlayEndCallback(onWinEnd);
    parent->addChild(chara, 0, "chara");

    engine::Sprite* panel = GachaInfoCard::create(charaId, level, false, onInfo);
    panel->setPosition(visible.width * 0.5f, visible.height * 0.28f);
    // The panel is built in full now and merely hidden, so showPanel has nothing to load. Its top
    // edge lies at 0.28 of the screen's height and the card hangs down from there.
    panel->setVisible(false);
    parent->addChild(panel, 0, "frameMoreDetail");
}

void GachaReveal::playStay(ss::Player* player)
{
    if (player)
        player->play("chara" + std::to_string(player->getTag()) + "/stay", 0, 0);
}

void GachaReveal::showPanel(engine::Node* parent)
{
    // A parent without the panel, or with one already in view, is left as it is, so repeated calls
    // do no harm.
    if (engine::Node* panel = parent->getChildByName("frameMoreDetail"); panel && !panel->isVisible())
        panel->setVisible(true);
}
