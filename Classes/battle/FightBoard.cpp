/*
 * Builds the puzzle board and keeps it filled and playable. Each cell lives twice under the same
 * storage index: its kind in mPanels and its picture in mPanelSprites. Questions about chains and
 * specials go to a Board snapshot made from the records, and a refill worked out on such a
 * snapshot is written back to both arrays. setPuzzle has to run before the rest, since it creates
 * the panel layer, the records and the cover; setIcon then does each refill and ends by showing a
 * hint or rescuing a board without a move.
 */
#include "battle/Fight.h"

#include "battle/FightWidgets.h"
#include "battle/board/PanelDrop.h"

#include "Common.h"

#include "engine/base/Seams.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

#include <climits>

using namespace engine;

namespace {

// Kinds up to LAST_COLOUR have a plain picture, such as puzzle_icon3.png for kind 3; higher kinds
// use the picture with the "_1" suffix.
std::string panelPicture(int kind)
{
    if (kind <= Board::LAST_COLOUR)
        return "puzzle/puzzle_icon" + std::to_string(kind) + ".png";
    return "puzzle/puzzle_icon" + std::to_string(kind) + "_1.png";
}

// Inside the panel layer a panel stands at (ICON_X + 42, ICON_Y + 42).
Vec2 panelPlace(const HexCell& cell)
{
    return Vec2(cell.iconX() + 42.f, cell.iconY() + 42.f);
}

// Wraps the Common member function as a plain function, the form in which it is handed to
// PanelDrop::readRows.
int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

} // namespace

void Fight::setPuzzle()
{
    mBlastOffsetsNear = Board::nearOffsets();
    mBlastOffsetsCross = Board::crossOffsets();
    mBlastOffsetsColumn = Board::columnOffsets();
    mBlastOffsetsWide = Board::wideOffsets();

    const Size visible = Director::getInstance()->getVisibleSize();
    auto* back = Sprite::create("puzzle/bg_masu1.png");
    back->setPosition(320, 330);
    addChild(back, 1);
    auto* frame = Sprite::create("puzzle/bg_masu2.png");
    frame->setPosition(320, 300);
    addChild(frame, 1);

    // The frame picture doubles as the stencil, so panels show only inside its shape and those
    // dropping in from above stay hidden until they reach it.
    auto* stencil = Sprite::create("puzzle/bg_masu2.png");
    stencil->setPosition(visible.width / 2, visible.height / 2);
    mPanelLayer = ClippingNode::create(stencil);
    // This reference is separate from the one the parent takes in addChild, so it needs its own
    // release.
    mPanelLayer->retain();
    mPanelLayer->setAlphaThreshold(0.5f);
    mPanelLayer->setAnchorPoint(Vec2(0, 0));
    mPanelLayer->setIgnoreAnchorPointForPosition(false);
    mPanelLayer->setPosition(0, -270);
    // Order inside the panel layer: this backing at 1015, panels at 1030, outlines at 1035,
    // sparkles at 1040.
    auto* fill = DrawNode::create();
    const Vec2 corners[] = { Vec2(0, 0), Vec2(0, visible.height), Vec2(visible.width, visible.height), Vec2(visible.width, 0) };
    const Color4F red(255, 0, 0, 200);
    fill->drawPolygon(corners, 4, red, 0, red);
    mPanelLayer->addChild(fill, 1015);
    addChild(mPanelLayer, 1);

    // Added after the panel layer at the same order 1, so that it draws over the panels when
    // hideIcon turns it on.
    auto* cover = Sprite::create("puzzle/bg_masu1.png");
    cover->setPosition(320, 330);
    cover->setOpacity(165);
    cover->setColor(Color3B(0, 0, 0));
    cover->setVisible(false);
    addChild(cover, 1, TAG_BOARD_COVER);

    auto* footer = Sprite::create("frame_footer.png");
    footer->setPosition(320, 660);
    addChild(footer, 103);

    auto* button = FightWidgets::button("puzzle/btn_feaver.png", "", [this] { useEnergy(); });
    button->setPosition(Vec2(590, 684));
    button->setColor(Color3B(166, 166, 166));
    addChild(button, 103, "superTimeButton");

    auto* caption = FightWidgets::label("使用可能時間", 14, 2, Size(184, 26), TextHAlignment::LEFT);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(543, 689);
    addChild(caption, 103);
    auto* time = FightWidgets::label("0:00", 22, 3, Size(92, 26), TextHAlignment::RIGHT);
    time->setAnchorPoint(Vec2(0.5f, 0.5f));
    time->setPosition(493, 666);
    addChild(time, 103, "superTime");

    auto* base = Sprite::create("puzzle/bar_frame_supertime_back.png");
    base->setPosition(540, 640);
    addChild(base, 103, "timerSuperTimeBase");
    FightWidgets::bar(base, "puzzle/bar_supertime.png", "puzzle/bar_supertime_frame.png", "timerSuperTime", 0);

    mTouchRadius = 49.0f;
    mPanelOriginX = 21.0f;
    mPanelOriginY = 287.0f;
    for (int index = 0; index < HexCell::STORAGE; ++index) {
        const HexCell cell = HexCell::fromIndex(index);
        mPanels[index].clear();
        // Storage has more slots than the board has cells; the slots off the board keep an empty
        // record and get no outlines.
        if (!cell.isOnBoard())
            continue;
        // Only the record is set here; panel sprites are first made by setIcon.
        setPanelKind(cell, pazzleDrop_getRandom(0));
        mPanels[index]["ICON_X"] = Value(cell.iconX());
        mPanels[index]["ICON_Y"] = Value(cell.iconY());
        for (int colour = 1; colour <= Board::LAST_COLOUR; ++colour) {
            auto* outline = Sprite::create("puzzle/block_white" + std::to_string(colour) + ".png");
            outline->setPosition(panelPlace(cell));
            outline->setVisible(false);
            mPanelLayer->addChild(outline, 1035);
            mWhiteSprites[colour - 1][index] = outline;
        }
    }
}

// The board test comes before the index is used, so a position outside the board reads as EMPTY,
// as does a record without a kind.
int Fight::panelKind(int col, int row) const
{
    const HexCell cell(col, row);
    if (!cell.isOnBoard())
        return Board::EMPTY;
    auto it = mPanels[cell.index()].find("ICON_ID");
    return it == mPanels[cell.index()].end() ? Board::EMPTY : it->second.asInt();
}

// Keeps ICON_ID and ICON_NAME in step, so a kind should be changed only through here. The sprite
// is not touched; callers swap it themselves.
void Fight::setPanelKind(const HexCell& cell, int kind)
{
    char name[32];
    std::snprintf(name, sizeof name, "puzzle_icon%i", kind);
    mPanels[cell.index()]["ICON_ID"] = Value(static_cast<float>(kind));
    mPanels[cell.index()]["ICON_NAME"] = Value(kind == Board::EMPTY ? std::string() : std::string(name));
}

// The result is a copy: changes made to it reach the screen's records only when written back with
// setPanelKind.
Board Fight::board() const
{
    Board kinds;
    for (const HexCell& cell : boardCells())
        kinds.setKind(cell, panelKind(cell.col, cell.row));
    return kinds;
}

// Reads the drop table again on each call, which is why setIcon draws from rows it has read once
// instead of calling this per cell.
int Fight::pazzleDrop_getRandom(int count)
{
    auto rows = PanelDrop::readRows(Common::getInstance()->getCSV("puzzle/puzzle_drop"), readInt);
    return PanelDrop::draw(rows, count, engine::arc4random);
}

// Overwrites the cell's sprite slot without removing what it held, so an old sprite must be taken
// off the layer beforehand. Only the height differs from the final place, which makes a later move
// a straight fall.
Sprite* Fight::addPanelSprite(const HexCell& cell, int kind, float startHeight)
{
    auto* panel = Sprite::create(panelPicture(kind));
    panel->setPosition(panelPlace(cell).x, startHeight);
    panel->setScale(0.7f);
    mPanelLayer->addChild(panel, 1030);
    mPanelSprites[cell.index()] = panel;
    return panel;
}

void Fight::runRewardAnimation(Sprite* panel, const HexCell& cell)
{
    panel->runAction(Sequence::create(DelayTime::create(0), ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 0.7f)));
    auto* sparkle = Sprite::create("puzzle/kirakira4.png");
    sparkle->setPosition(panelPlace(cell));
    sparkle->setScale(0.6f);
    mPanelLayer->addChild(sparkle, 1040);
    sparkle->runAction(Sequence::create(DelayTime::create(0.05f), ScaleTo::create(0.3f, 3.0f),
                                        Spawn::create(FadeIn::create(0.1f), ScaleTo::create(0.1f, 0.1f)),
                                        RemoveSelf::create()));
}

// Refills the board after `count` panels were erased. The records take their final kinds at once,
// while the sprites catch up through their actions, so the board may be asked about chains before
// the panels have landed.
void Fight::setIcon(int count, bool initial)
{
    std::optional<HexCell> reward;
    // From 7 panels on, one cell gets a reward: the first recorded cell of a group tap, otherwise
    // the cell where the trace ended. The trace must therefore still be recorded when this runs.
    if (count > 6 && !mTraceCells.empty()) {
        const TraceCell& at = mIsGroupTap ? mTraceCells.front() : mTraceCells.back();
        reward = HexCell(at.x, at.y);
    }
    Board kinds = board();
    // Read once for the whole refill: 39 reads of the file took about 1 ms of a 16 ms frame.
    const auto rows = PanelDrop::readRows(Common::getInstance()->getCSV("puzzle/puzzle_drop"), readInt);
    // Only the reward cell draws with the real count: after 8 panels it passes 8, and the other
    // drawn cells pass 0.
    auto fills = kinds.refill(reward, initial,
                              [&](bool isReward) { return PanelDrop::draw(rows, isReward ? count : 0, engine::arc4random); });
    for (const Board::Fill& fill : fills) {
        const HexCell& cell = fill.cell;
        setPanelKind(cell, fill.kind);
        if (fill.source == Board::Fill::Source::KEPT)
            continue;
        float startHeight = cell.dropStartHeight();
        float moveTime = 0.2f;
        // The fill of a lower cell must come before the fill of the cell its panel fell from; in
        // the other order, emptying the source here would wipe a kind already written there.
        if (fill.source == Board::Fill::Source::FELL) {
            const HexCell from(cell.col, fill.fromRow);
            setPanelKind(from, Board::EMPTY);
            if (Sprite* upper = mPanelSprites[from.index()]) {
                // Starting from the sprite's present height lets a panel that is still moving go
                // on without a jump.
                startHeight = upper->getPositionY();
                upper->removeFromParent();
                mPanelSprites[from.index()] = nullptr;
            }
            // The time depends on the rows passed: from row 5 to row 3 it is that of 2 rows.
            moveTime = HexCell::fallTime(fill.fromRow - cell.row);
        }
        if (fill.source == Board::Fill::Source::REWARD) {
            runRewardAnimation(addPanelSprite(cell, fill.kind, panelPlace(cell).y), cell);
            continue;
        }
        // The 0.3 s wait matches the reward panel's grow and shrink (0.2 + 0.1), so a panel
        // entering from above lands after 0.5 s.
        addPanelSprite(cell, fill.kind, startHeight)
            ->runAction(Sequence::create(DelayTime::create(0.3f), MoveTo::create(moveTime, panelPlace(cell))));
    }

    // The new board must offer a move: a chain of at least 3 or a special panel. With neither, one
    // panel is replaced by a rainbow.
    mHintCells = checkChain();
    if (mHintCells.size() >= 3) {
        if (!mIsHintShown)
            showHint();
    } else if (checkSpecialPanel() < 1) {
        rescueBoard();
    }
}

void Fight::showHint()
{
    // A refill that lands after the ending shows no way to play a battle that is over.
    if (mEnding == Ending::Shown)
        return;
    mIsHintShown = true;
    for (std::size_t i = 0; i < mHintCells.size() && i < mHintSprites.size(); ++i) {
        const HexCell& cell = mHintCells[i];
        auto* hint = Sprite::create("puzzle/block_white.png");
        hint->setOpacity(0);
        // Hints are children of the battle layer, not of the shifted panel layer, hence touch
        // coordinates instead of panelPlace.
        hint->setPosition(cell.touchX(), cell.touchY());
        addChild(hint, 1);
        mHintSprites[i] = hint;
        auto* cycle = Sequence::create(DelayTime::create(1.5f), FadeOut::create(0.2f), DelayTime::create(0.1f),
                                       FadeIn::create(0.2f));
        // One cycle lasts 1.5 + 0.2 + 0.1 + 0.2 = 2.0 s, and the huge repeat count keeps it going
        // until the sprite is removed.
        hint->runAction(Sequence::create(DelayTime::create(2.0f), Repeat::create(cycle, UINT_MAX)));
    }
}

void Fight::rescueBoard()
{
    const HexCell cell = Board::RESCUE_CELL;
    // Has to go first: addPanelSprite replaces the pointer, and the old picture would stay on the
    // layer with nothing referring to it.
    if (Sprite* old = mPanelSprites[cell.index()])
        old->removeFromParent();
    setPanelKind(cell, Board::RAINBOW);
    runRewardAnimation(addPanelSprite(cell, Board::RAINBOW, panelPlace(cell).y), cell);
}

std::vector<HexCell> Fight::checkChain()
{
    return board().firstChain();
}

void Fight::checkChainNum(std::vector<HexCell>& list, int colour, int col, int row)
{
    checkChainNum(list, colour, col, row, false);
}

// Searches a fresh snapshot on each call, so `list` is all that carries over from one call to the
// next.
void Fight::checkChainNum(std::vector<HexCell>& list, int colour, int col, int row, bool whole)
{
    board().collectChain(list, colour, HexCell(col, row), whole);
}

int Fight::checkSpecialPanel()
{
    return board().specialCount();
}

Vec2 Fight::checkSpecial()
{
    auto special = board().firstSpecial();
    return special ? Vec2(static_cast<float>(special->col), static_cast<float>(special->row)) : Vec2(0, 0);
}

bool Fight::hasSpecial()
{
    return board().firstSpecial().has_value();
}

// Darkens the board by showing the cover; the panels and their records stay as they are. setPuzzle
// must have added the cover before.
void Fight::hideIcon()
{
    getChildByTag(TAG_BOARD_COVER)->setVisible(true);
}

void Fight::showIcon()
{
    getChildByTag(TAG_BOARD_COVER)->setVisible(false);
}
