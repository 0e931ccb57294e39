/*
 * Builds the result screen in two stages: init prepares the background and a footer with replaced
 * labels, then showItem writes the item's texts into them and adds the picture and the title
 * sprite. The sound is held back until the enter transition has finished. Each call of showItem
 * adds two new sprites, so it belongs once to a layer.
 */
#include "Town/MixSuccessLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/CSUtils.h"
#include "Town/Common/Row.h"
#include "Town/Common/VisibleUtils.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionTransform.h"
#include "engine/ui/LayoutReader.h"

MixSuccessLayer* MixSuccessLayer::create()
{
    auto* layer = new MixSuccessLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MixSuccessLayer::~MixSuccessLayer() = default;

bool MixSuccessLayer::init()
{
    if (!initWithBackground("bg_clear.png"))
        return false;
    mFooter = engine::ui::LayoutReader::createNode("csb/MixSuccessFooterLayer.csb");
    if (!mFooter)
        return false;
    float width = engine::Director::getInstance()->getVisibleSize().width;
    // The last argument is half the spare width, which centres the footer: 640 in a visible width
    // of 720 gives (720 - 640) / 2 = 40.
    mFooter->setPosition(
        kesh::VisibleUtils::getPositionBottomLeft(mFooter, 200, (width - mFooter->getContentSize().width) / 2));
    addChild(mFooter);
    // showItem finds the labels again by these same names, so the names must agree in both places.
    CSUtils::replaceLabel(mFooter, "TitleLabel", true);
    if (auto* detail = CSUtils::replaceLabel(mFooter, "DetailLabel", false))
        detail->setLineHeight(30);
    return true;
}

void MixSuccessLayer::showItem(const engine::ValueMap& item)
{
    if (auto* title = CSUtils::getLabel(mFooter, "TitleLabel"))
        title->setString(kesh::Row::getString(item, "name"));
    if (auto* detail = CSUtils::getLabel(mFooter, "DetailLabel"))
        detail->setString(kesh::Row::getString(item, "detail"));
    auto centre = kesh::VisibleUtils::getPositionCenter();
    // The folder is fixed to "item/", so the record has to be an item's and not a material's.
    auto* picture = engine::Sprite::create("item/" + kesh::Row::getString(item, "image_name") + ".png");
    picture->setName("ItemSprite");
    picture->setPosition(centre);
    picture->setScale(0.5f);
    addChild(picture);
    auto* words = engine::Sprite::create("txt_mixsuccess.png");
    words->setName("SuccessSprite");
    words->setPosition(centre.x, centre.y + 200);
    // Half size is the starting point from which the first ScaleTo grows the title to 1.1 within a
    // second.
    words->setScale(0.5f);
    addChild(words);
    words->runAction(engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.1f),
        engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.9f), engine::ScaleTo::create(1.0f, 1.1f)))));
}

void MixSuccessLayer::onEnterTransitionDidFinish()
{
    MixResultLayer::onEnterTransitionDidFinish();
    kesh::Audio::getInstance()->playEffect("sound/se_mix_success.mp3");
}
