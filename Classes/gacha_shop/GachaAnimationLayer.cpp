/*
 * Plays a single draw as a chain of states, each step adding the next animation as a named child
 * and moving mState on. An animation's end callback, the frame count in update and a touch can
 * each end a step, so mState decides which of them still counts. Once the panel is up, the next
 * touch builds the gacha scene anew or, on the first run, asks whether to keep the character. Only
 * a yes to that question stores anything here.
 */
#include "gacha_shop/GachaAnimationLayer.h"

#include "character/CharaTableColumns.h"
#include "gacha_shop/CharacterStore.h"
#include "gacha_shop/Gacha.h"
#include "gacha_shop/GachaInfoCard.h"
#include "gacha_shop/GachaReveal.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"
#include "UD.h"
#include "arena/ArenaWidgets.h"
#include "home/EventLayer.h"
#include "home/Main.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

const engine::Color4B kTitleColour(255, 255, 0, 255);

} // namespace

GachaAnimationLayer* GachaAnimationLayer::create(int kind, int charaId, int level)
{
    auto* layer = new GachaAnimationLayer();
    // A layer that fails init has not joined the autorelease pool yet, so it is deleted directly
    // and the caller gets null.
    if (!layer->init(kind, charaId, level)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GachaAnimationLayer::init(int kind, int charaId, int level)
{
    if (!Layer::init())
        return false;
    mKind = kind;
    // Added before the animations, so that at equal z everything added later, the popup's buttons
    // included, lies above the touch layer.
    GachaReveal::addTouchLayer(this, [this] { onTouchEnded(); });
    const std::string start = kind == 3 ? "ss_gacha_start2" : "ss_gacha_start";
    // Its end counts as passing the last frame, so a short start cannot stall the show.
    GachaReveal::addOnce(
        this, "ss/gacha/" + start + "/" + start + ".ssbp", "ss_gacha/start", "gachaStart", [this](ss::Player*) {
            if (mState == START)
                callbackGachaStartEnd();
        });
    GachaReveal::addSkipPicture(this);
    mState = START;
    mCharaID = charaId;
    mCharaLevel = level;
    auto* common = Common::getInstance();
    // Ids count from 1 and rows from 0, so character 12 is read from row 11. The rarity found here
    // picks the ball, the opening and the reveal's picture and sound.
    mRarity = common->cellInt(common->getCSV("chara_master"), charaId - 1, CharaMasterParty::Rarity);
    scheduleUpdate();
    return true;
}

void GachaAnimationLayer::update(float)
{
    if (mState == START) {
        auto* start = dynamic_cast<ss::Player*>(getChildByName("gachaStart"));
        // Frame 300 still waits; beyond it the start is over even if its end callback has not
        // come.
        if (start && start->getFrameNo() > GachaReveal::START_FRAMES) {
            start->stop();
            callbackGachaStartEnd();
        }
    } else if (mState == OPENING) {
        auto* opening = dynamic_cast<ss::Player*>(getChildByName("gachaFin"));
        if (opening && opening->getFrameNo() > GachaReveal::OPENING_FRAMES)
            callbackGachaFinEnd();
    }
}

// Reached from update or from the start's end callback, whichever comes first. Setting BALL at
// once makes the START test of the other one fail, so the ball is added once.
void GachaAnimationLayer::callbackGachaStartEnd()
{
    mState = BALL;
    GachaReveal::addOnce(this, "ss/gacha/ss_gacha_ball/ss_gacha_ball.ssbp", GachaReveal::ballAnimation(mRarity),
        "gachaBall", [this](ss::Player* ball) { ssCallbackGachaBallEnd(ball); });
    // The ball was just added at the same z and would lie over the old skip picture, so the
    // picture is added afresh above it.
    GachaReveal::addSkipPicture(this);
    Sound::playSE("se_gacha");
}

void GachaAnimationLayer::ssCallbackGachaBallEnd(ss::Player* player)
{
    mState = OPENING;
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = ArenaWidgets::sprite("bg_gacha.png");
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // At equal z the order of adding is the order of drawing. The background covers the start
    // player, which is still a child when no touch removed it, and the opening added next lies
    // above the background.
    addChild(bg, 0, "bg_gacha");
    GachaReveal::addOnce(this, "ss/gacha/ss_gacha_fin/ss_gacha_fin.ssbp", GachaReveal::openingAnimation(mRarity),
        "gachaFin", [this](ss::Player*) {
            if (mState == OPENING)
                callbackGachaFinEnd();
        });
    if (player)
        player->removeFromParent();
    if (engine::Node* skip = getChildByName("gachaSkippable"))
        skip->removeFromParent();
}

// Leaving OPENING before the reveal keeps the frame count and the end callback from both getting
// here; a second run would add a second picture, character and panel.
void GachaAnimationLayer::callbackGachaFinEnd()
{
    mState = REVEALED;
    GachaReveal::reveal(
        this, mCharaID, mCharaLevel, mRarity, [this](ss::Player* chara) { ssCallbackCharaWinEnd(chara); },
        [this] {
            // The skill list goes into the parent, not into this layer, and the parent is looked
            // up at the tap rather than at the reveal.
            if (getParent())
                GachaInfoCard::openSkillList(getParent(), mCharaID, Gacha::OVERLAY_Z);
        });
}

void GachaAnimationLayer::ssCallbackCharaWinEnd(ss::Player* player)
{
    GachaReveal::playStay(player);
}

void GachaAnimationLayer::onTouchEnded()
{
    switch (mState) {
    case START:
        Sound::playSE("se_touch");
        if (engine::Node* start = getChildByName("gachaStart"))
            start->removeFromParent();
        // A touch on the start goes straight to the opening, so neither the ball nor its
        // "se_gacha" effect is played.
        ssCallbackGachaBallEnd(nullptr);
        break;
    case BALL:
        Sound::playSE("se_touch");
        if (engine::Node* ball = getChildByName("gachaBall"))
            ball->removeFromParent();
        ssCallbackGachaBallEnd(nullptr);
        break;
    case REVEALED:
        Sound::playSE("se_touch");
        mState = PANEL;
        GachaReveal::showPanel(this);
        break;
    case PANEL:
        Sound::playSE("se_touch");
        // Set before the popup or the new scene is made, so that further touches fall to the
        // default case and cannot ask for a second one.
        mState = FINISHED;
        if (UD::loadInt("TutorialID") < 1) {
            showFirstRunPopup();
        } else if (engine::Scene* gacha = Gacha::createScene(mKind)) {
            Director::getInstance()->replaceScene(gacha);
        }
        break;
    default:
        break; // the opening cannot be skipped; a finished show waits for its popup
    }
}

void GachaAnimationLayer::showFirstRunPopup()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* popup = ArenaWidgets::sprite("popup.png");
    // The popup's centre is placed, so half its height counts. On a screen 1000 high, a popup 400
    // high would go to 880 but is held at 800, its top edge just touching the screen's.
    const Size size = popup->getContentSize();
    // High on the screen, but never with its title above the top edge.
    popup->setPosition(visible.width * 0.5f, std::min(visible.height * 0.88f, visible.height - size.height / 2));
    addChild(popup, 0, "firstRunPopup");
    auto* common = Common::getInstance();
    engine::Label* title = Popup::makeLabel(common->getText(69), 28);
    title->setTextColor(kTitleColour);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(size.width * 0.09f, size.height * 0.82f);
    popup->addChild(title, 0, "title");
    engine::Label* message = Popup::makeLabel(common->getText(70), 20);
    message->setAnchorPoint(Vec2(0, 1));
    message->setPosition(size.width * 0.09f, size.height * 0.6f);
    popup->addChild(message, 0, "message");

    engine::ui::Button* yes = engine::ui::Button::create("btn_yes.png", "btn_yes.png");
    // Without its picture the button may not be created; a plain one takes its place, so the calls
    // below have an object to work on.
    if (!yes)
        yes = engine::ui::Button::create();
    yes->setPosition(Vec2(size.width * 0.3f, size.height * 0.2f));
    yes->addTouchEventListener([this, yes](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED)
            return;
        // A second tap, even after a failed save, does nothing.
        yes->setEnabled(false);
        // Disabling also switches to the dimmed look; this restores the normal look while touches
        // stay off.
        yes->setBright(true);
        Sound::playSE("se_touch");
        accept();
    });
    popup->addChild(yes, 0, "accept");
    engine::ui::Button* no = ArenaWidgets::button("btn_no.png", [this] { redraw(); });
    no->setPosition(Vec2(size.width * 0.7f, size.height * 0.2f));
    popup->addChild(no, 0, "redraw");
}

void GachaAnimationLayer::accept()
{
    // The row, its skills and its book entry land together, after any leader an earlier
    // accept left; the tutorial counts as done only once they have.
    if (!CharacterStore::storeLeader({ mCharaID, mCharaLevel })) {
        engine::log("gacha: the first character could not be stored");
        // mKept is still false here, so the redraw button goes on working after a failed save.
        return;
    }
    // The redraw button stays on the screen during the one-second fade. redraw tests this flag, so
    // a late tap cannot start another draw once the leader is stored.
    mKept = true;
    UD::saveInt("TutorialID", 1);
    for (int type = 2; type <= 8; ++type)
        UD::saveInt(("TutorialIDType" + std::to_string(type)).c_str(), 1);
    if (engine::Scene* home = Main::createScene())
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, home));
}

void GachaAnimationLayer::redraw()
{
    engine::Node* parent = getParent();
    if (mKept || !parent)
        return;
    auto drawn = EventLayer::playGacha();
    auto* next = create(mKind, drawn["charaID"], drawn["charaLevel"]);
    // The present layer and its popup stay if no successor could be made.
    if (!next)
        return;
    parent->addChild(next);
    // Comes last because leaving the parent can destroy this layer; no member may be used after
    // it.
    removeFromParent();
}
