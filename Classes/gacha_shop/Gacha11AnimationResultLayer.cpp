/*
 * Shows the drawn characters one at a time, then returns to the gacha screen on the same kind. For
 * each mIndex, mState runs from OPENING through REVEALED to PANEL: the end of the opening
 * animation or its frame count reveals the character, one touch shows the panel, and the next
 * moves on to another character or leaves. Touches during OPENING do nothing. The nodes of the
 * current character hang under one holder, which is replaced for the next.
 */
#include "gacha_shop/Gacha11AnimationResultLayer.h"

#include "gacha_shop/Gacha.h"
#include "gacha_shop/GachaInfoCard.h"
#include "gacha_shop/GachaReveal.h"

#include "Sound.h"
#include "arena/ArenaWidgets.h"

#include "sskit/SS5Player.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Director;

Gacha11AnimationResultLayer* Gacha11AnimationResultLayer::create(
    int kind, std::vector<int> charaIds, std::vector<int> levels, std::vector<int> rarities)
{
    auto* layer = new Gacha11AnimationResultLayer();
    if (!layer->init(kind, std::move(charaIds), std::move(levels), std::move(rarities))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Gacha11AnimationResultLayer::init(
    int kind, std::vector<int> charaIds, std::vector<int> levels, std::vector<int> rarities)
{
    if (!Layer::init())
        return false;
    mKind = kind;
    mCharaIDs = std::move(charaIds);
    mCharaLevels = std::move(levels);
    mRarities = std::move(rarities);
    // Every index below stands in all three lists.
    const std::size_t count = std::min({ mCharaIDs.size(), mCharaLevels.size(), mRarities.size() });
    // The shortest list decides: 11 ids, 11 levels and 10 rarities leave 10 characters.
    mCharaIDs.resize(count);
    mCharaLevels.resize(count);
    mRarities.resize(count);
    mIndex = 0;
    GachaReveal::addTouchLayer(this, [this] { onTouchEnded(); });
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = ArenaWidgets::sprite("bg_gacha.png");
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(bg, 0, "bg_gacha");
    // With count 0 that touch raises mIndex to 1, which is not below the size of 0, so the layer
    // leaves.
    if (count > 0)
        setGachaFinLayer();
    else
        mState = PANEL; // nothing to show: the next touch leaves
    scheduleUpdate();
    return true;
}

void Gacha11AnimationResultLayer::setGachaFinLayer()
{
    mState = OPENING;
    // The old holder goes before a new one takes the same name, or a lookup by name could find the
    // wrong one.
    if (engine::Node* previous = getChildByName("gachaFinLayer"))
        previous->removeFromParent();
    auto* holder = engine::Layer::create();
    holder->setContentSize(Director::getInstance()->getVisibleSize());
    addChild(holder, 0, "gachaFinLayer");
    // Its end counts as passing frame 100, so a short opening cannot stall the show.
    const int index = mIndex;
    GachaReveal::addOnce(holder, "ss/gacha/ss_gacha_fin/ss_gacha_fin.ssbp",
        GachaReveal::openingAnimation(mRarities[static_cast<std::size_t>(mIndex)]), "gachaFin",
        [this, index](ss::Player*) {
            // index is the character this opening was made for. A late end from an earlier
            // character, or one that comes after update has already revealed this one, is ignored.
            if (mState == OPENING && mIndex == index)
                callbackGachaFinEnd();
        });
}

void Gacha11AnimationResultLayer::update(float)
{
    if (mState != OPENING)
        return;
    engine::Node* holder = getChildByName("gachaFinLayer");
    auto* opening = holder ? dynamic_cast<ss::Player*>(holder->getChildByName("gachaFin")) : nullptr;
    // Runs once per character, because callbackGachaFinEnd takes mState out of OPENING.
    if (opening && opening->getFrameNo() > GachaReveal::OPENING_FRAMES)
        callbackGachaFinEnd();
}

void Gacha11AnimationResultLayer::callbackGachaFinEnd()
{
    engine::Node* holder = getChildByName("gachaFinLayer");
    if (!holder)
        return;
    mState = REVEALED;
    const std::size_t i = static_cast<std::size_t>(mIndex);
    // Copied for the skill list callback, which may run after other members have changed.
    const int charaId = mCharaIDs[i];
    GachaReveal::reveal(
        holder, charaId, mCharaLevels[i], mRarities[i], [this](ss::Player* chara) { ssCallbackCharaWinEnd(chara); },
        [this, charaId] {
            // The list is opened on the parent, not on this layer, and the parent is asked for at
            // the time of the call because the layer may have been removed by then.
            if (getParent())
                GachaInfoCard::openSkillList(getParent(), charaId, Gacha::OVERLAY_Z);
        });
}

void Gacha11AnimationResultLayer::ssCallbackCharaWinEnd(ss::Player* player)
{
    GachaReveal::playStay(player);
}

void Gacha11AnimationResultLayer::onTouchEnded()
{
    if (mState == REVEALED) {
        Sound::playSE("se_touch");
        // Set before the panel is shown, so each touch moves one step: this one opens the panel,
        // and the next goes on.
        mState = PANEL;
        if (engine::Node* holder = getChildByName("gachaFinLayer"))
            GachaReveal::showPanel(holder);
    } else if (mState == PANEL) {
        Sound::playSE("se_touch");
        ++mIndex;
        // With 11 characters the last has mIndex 10; the touch after its panel makes it 11, and a
        // new gacha scene replaces this one.
        if (mIndex < static_cast<int>(mCharaIDs.size()))
            setGachaFinLayer();
        else if (engine::Scene* gacha = Gacha::createScene(mKind))
            Director::getInstance()->replaceScene(gacha);
    }
}
