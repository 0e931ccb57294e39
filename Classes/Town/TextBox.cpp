/*
 * Types a text into a label page by page, driven by a timer and by taps. showText cuts the pages,
 * nextPage starts one through showPage, and showSingleChar runs on the timer until showEnter puts
 * up the arrow. mPieceIndex tells both the timer and the tap handler how far the page has come: a
 * value above the number of pieces means it is all shown.
 */
#include "Town/TextBox.h"

#include "Town/Common/Audio.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionTransform.h"

namespace {

constexpr float kTypingSeconds = 0.01f;
const std::string kTyping = "typing";

std::string joined(const std::vector<std::string>& pieces, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i)
        text += pieces[i];
    return text;
}

} // namespace

TextBox* TextBox::create()
{
    auto* box = new TextBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

TextBox::~TextBox()
{
    // Still null when init failed before creating the listener.
    if (mTouchListener)
        mTouchListener->release();
}

bool TextBox::init()
{
    if (!Layer::init())
        return false;
    // Not swallowing: the speech layer below hears the same touch after the box.
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    // The box owns a reference of its own, because onExit takes the listener off the dispatcher
    // and a later onEnter registers the same one again.
    mTouchListener->retain();
    mTouchListener->setSwallowTouches(false);
    mTouchListener->onTouchBegan
        = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    setup();
    return true;
}

void TextBox::onEnter()
{
    Layer::onEnter();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener, this);
}

void TextBox::onExit()
{
    getEventDispatcher()->removeEventListener(mTouchListener);
    Layer::onExit();
}

void TextBox::setup()
{
    if (!mBg) {
        mBg = engine::Sprite::create("bg_serif_pop.png");
        mBg->setAnchorPoint(engine::Vec2(0, 1));
        mBg->setPosition(0, 0);
        addChild(mBg);
    }
    if (!mLabel) {
        mLabel = engine::Label::createWithTTF("", "font/LOGOG_UG.TTF", 30, engine::Size(460, 200),
            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        mLabel->setAnchorPoint(engine::Vec2(0, 1));
        mLabel->setPosition(40, -90);
        mLabel->setLineHeight(46);
        mLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
        addChild(mLabel);
    }
    if (!mArrow) {
        mArrow = engine::Sprite::create("arrow_below.png");
        mArrow->setAnchorPoint(engine::Vec2(1, 0));
        const auto& bg = mBg->getContentSize();
        const auto& arrow = mArrow->getContentSize();
        // The background hangs down from y = 0, so positions inside it are negative. With a
        // background of 500 by 300 and an arrow of 40 by 30 this gives (450, -260): the arrow's
        // right edge is 50 in from the side and its foot 40 above the bottom.
        mArrowPosition = engine::Vec2(bg.width - arrow.width - 10, arrow.height - bg.height + 10);
        mArrow->setPosition(mArrowPosition);
        mArrow->setVisible(false);
        addChild(mArrow);
    }
}

std::vector<std::string> TextBox::split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c != separator) {
            piece += c;
            continue;
        }
        if (!piece.empty())
            pieces.push_back(piece);
        piece.clear();
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

void TextBox::showText(const std::string& text)
{
    mPages = split(text, '/');
    mPageIndex = 0;
    nextPage();
}

bool TextBox::nextPage()
{
    // Reached at once for a text without pages, otherwise by the tap after the last page is
    // complete. mFinished is therefore set one tap later than the last page's arrow appears.
    if (mPages.empty() || mPageIndex >= static_cast<int>(mPages.size())) {
        mFinished = true;
        return false;
    }
    mArrow->stopAllActions();
    mArrow->setVisible(false);
    showPage(mPages[mPageIndex]);
    ++mPageIndex;
    return true;
}

void TextBox::showPage(const std::string& page)
{
    std::string text;
    for (const auto& line : split(page, '$'))
        text += line + "\n";
    // "Hi_you$Bye" has become "Hi_you\nBye\n" and is cut into "Hi" and "you\nBye\n", so a line
    // break is typed together with the piece it belongs to.
    mPieces = split(text, '_');
    mPieceIndex = 0;
    // A tap between the last piece and the arrow turns the page while the timer still runs. That
    // timer then types the new page from index 0 and needs no second start.
    if (!isScheduled(kTyping))
        schedule([this](float elapsed) { showSingleChar(elapsed); }, kTypingSeconds, kTyping);
}

// Shows 0, 1, ... N pieces on successive steps, then the arrow.
void TextBox::showSingleChar(float)
{
    int count = mPieces ? static_cast<int>(mPieces->size()) : 0;
    if (count < mPieceIndex) {
        unschedule(kTyping);
        showEnter();
        return;
    }
    mLabel->setString(joined(*mPieces, static_cast<std::size_t>(mPieceIndex)));
    ++mPieceIndex;
}

void TextBox::showEnter()
{
    kesh::Audio::getInstance()->stopSe();
    mArrow->stopAllActions();
    // MoveBy starts from wherever the arrow stands, so a bob cut short by stopAllActions is undone
    // first.
    mArrow->setPosition(mArrowPosition);
    mArrow->setVisible(true);
    mArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5f, engine::Vec2(0, -10)), engine::Place::create(mArrowPosition))));
}

bool TextBox::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (!mPieces)
        return true;
    kesh::Audio::getInstance()->playTapEffect();
    int count = static_cast<int>(mPieces->size());
    // Until the last piece is shown the tap completes the page; only then does it turn it.
    if (mPieceIndex <= count) {
        unschedule(kTyping);
        mLabel->setString(joined(*mPieces, mPieces->size()));
        // One past the count, the same value the timer leaves after the last piece, so the next
        // tap turns the page.
        mPieceIndex = count + 1;
        showEnter();
    } else if (!mFinished) {
        nextPage();
    }
    return true;
}
