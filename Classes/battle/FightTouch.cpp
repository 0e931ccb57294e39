/*
 * Turns a finger on the hex board into a list of traced cells, then into erased panels and one
 * queued move. A press finds a cell and starts the trace, a drag extends it or takes back its last
 * step, and a release with three or more cells erases them. Special panels and group taps finish
 * within the press itself. mTraceCells carries the trace between the handlers, and the marker
 * sprite lists run parallel to it by index, so markers must be removed before the trace is
 * cleared. mIsTouching and mIsTouchDone gate the handlers until a delayed resetTouchInfo clears
 * both.
 */
#include "battle/Fight.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

#include <algorithm>

using namespace engine;

namespace {

struct LinkLine {
    const char* picture;
    Vec2 offset;
};
// By trace direction 1-6; the line lies between the new cell and the last one.
const LinkLine kLinkLines[7] = { { "", Vec2(0, 0) },
                                 { "puzzle/puzzle_line2.png", Vec2(0, 50) },
                                 { "puzzle/puzzle_line2.png", Vec2(0, -50) },
                                 { "puzzle/puzzle_line3.png", Vec2(46, -26) },
                                 { "puzzle/puzzle_line1.png", Vec2(46, 26) },
                                 { "puzzle/puzzle_line1.png", Vec2(-46, -26) },
                                 { "puzzle/puzzle_line3.png", Vec2(-46, 26) } };

Vec2 touchCentre(const HexCell& cell)
{
    return Vec2(cell.touchX(), cell.touchY());
}

// Takes the pointer by reference so that the caller's slot is cleared too. An empty slot is
// accepted, so the same index may be cleared twice.
void removeMarker(Sprite*& marker)
{
    if (marker)
        marker->removeFromParent();
    marker = nullptr;
}

} // namespace

// The listener needs a node for its place in the scene graph, so an invisible sprite at order 103
// carries it. Touches are not swallowed and still reach other listeners.
void Fight::setTouchListener()
{
    auto* carrier = Sprite::create("puzzle/bg_masu1.png");
    carrier->setPosition(320, 300);
    carrier->setVisible(false);
    addChild(carrier, 103, "touchCarrier");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, carrier);
}

// Uses find instead of indexing so that this const method adds no entries; a slot without an entry
// counts as free.
bool Fight::isAnyMemberBusy() const
{
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        auto it = mUserCharaBusyFlags.find(slot);
        if (it != mUserCharaBusyFlags.end() && it->second)
            return true;
    }
    return false;
}

// The press, move and release handlers call this first and stop when it returns true. If
// mIsTouchDone is already set, the flags are left to the delayed reset of that finished move.
bool Fight::dropTraceForBusyMember()
{
    if (!isAnyMemberBusy())
        return false;
    removeTouchPanel(false);
    mTraceCells.clear();
    // The dropped trace erased nothing; without this the wave would refuse every later touch.
    if (!mIsTouchDone) {
        mIsTouching = false;
        mIsMoving = false;
    }
    return true;
}

// Each living member whose attribute equals the traced colour plays its win animation once at
// double speed. The end callback puts it back to the looping stay animation at normal speed.
void Fight::playTouchAnimation(int colour)
{
    auto* common = Common::getInstance();
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot));
        if (!body || !checkAlive(true, slot) || common->mUserCharaStatuses[slot]["attributeID"] != colour)
            continue;
        body->play("chara" + std::to_string(common->mUserCharaStatuses[slot]["SSID"]) + "/win", 1, 0);
        body->setStep(2.0f);
        body->setPlayEndCallback([this](ss::Player* player) { ssCallbackSetTouchedWinEnd(player); });
    }
}

// Returns true even for a refused press, so the touch stays claimed and its move and release still
// arrive. Those handlers therefore check mIsTouching themselves.
bool Fight::onTouchBegan(Touch* touch)
{
    removeChildByTag(TAG_TUTORIAL);
    if (mBattleMode == MODE_STAGE) {
        const int guide = UD::loadInt("TutorialIDType4");
        // This comes before the gates below, so a press moves the guide on even when the board
        // then refuses it.
        if (guide == 3 || guide == 5) {
            Common::getInstance()->updateTutorialIDType4(guide);
            showTutorial(4, guide);
        }
    }
    if (dropTraceForBusyMember())
        return true;
    // The board opens only in the player's turn (type 0), outside auto play and with its cover
    // hidden. The cover must be a child of this node by then.
    if (currentTurnType != 0 || mPuzzleAutoMode || getChildByTag(TAG_BOARD_COVER)->isVisible())
        return true;
    engine::log("onTouchBegan");
    if (!mPuzzleRunning || !mWaveActive || mAutoFightDoing || mIsTouching)
        return true;
    removeTouchPanel(false);
    mTraceCells.clear();
    currentAttackerNum = 0;

    HexCell cell;
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    if (!hitCell(at.x, at.y, mTouchRadius, cell))
        return true;
    const int kind = panelKind(cell.col, cell.row);
    mIsTouching = true;
    mIsGroupTap = false;
    const bool special = Board::isSpecial(kind);
    if (special) {
        // Setting this at once makes the later move and release of the same finger do nothing.
        mIsTouchDone = true;
        mLastTouchPosition = touchCentre(cell);
        if (mFeverArmed && !mFeverStarted)
            startFever();
    } else if (mFeverArmed || mFeverStarted) {
        mGroupCells.clear();
        checkChainNum(mGroupCells, kind, cell.col, cell.row, true);
        // In fever a tap takes a whole group of three or more. With only two cells mIsTouchDone is
        // not set, and the press starts an ordinary trace from this cell.
        if (mGroupCells.size() >= 3) {
            if (mFeverArmed && !mFeverStarted)
                startFever();
            mIsTouchDone = true;
            mIsGroupTap = true;
            resetWhiteSprite();
        } else {
            mIsGroupTap = false;
            mGroupCells.clear();
        }
    } else if (!_isUsingEnergy) {
        playTouchAnimation(kind);
    }
    touchPanel(cell.col, cell.row, false);
    if (special || mIsGroupTap) {
        // Outside energy use mAutoFightDoing shuts the board until the turn is handed back. During
        // energy use further taps are allowed and counted in _rengekiNum instead.
        if (!_isUsingEnergy) {
            mAutoFightDoing = true;
            engine::log("hideIcon : 5");
            hideIcon();
        }
        removeTouchPanel(true);
        deletePanel(false);
        if (_isUsingEnergy)
            ++_rengekiNum;
        // The group size is read here because the next line empties the list. The outlines are
        // hidden now and drawn again half a second later from the board as it is then.
        resetPanel(mIsGroupTap ? static_cast<int>(mGroupCells.size()) : 0);
        mGroupCells.clear();
        resetWhiteSprite();
        showWhiteSpriteAll(0.5f);
        resetPanel(0);
    }
    return true;
}

void Fight::onTouchMoved(Touch* touch)
{
    if (dropTraceForBusyMember() || mPuzzleAutoMode)
        return;
    engine::log("onTouchMoved");
    if (!mPuzzleRunning || !mWaveActive || !mIsTouching || mIsMoving || mIsTouchDone)
        return;
    mIsMoving = true;
    HexCell cell;
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    // A cell can join only if its kind equals that of the first traced cell; a direction of 0
    // leaves the trace unchanged.
    if (hitCell(at.x, at.y, mTouchRadius, cell) && !mTraceCells.empty()
        && panelKind(cell.col, cell.row) == mTraceCells.front().iconId) {
        // This reference points into mTraceCells, so it must not be used after the trace grows or
        // shrinks below.
        const TraceCell& last = mTraceCells.back();
        const int direction = HexCell::direction(HexCell(last.x, last.y), cell);
        const std::size_t n = mTraceCells.size();
        if (direction != 0) {
            // Moving back onto the last but one cell undoes a step. With A, B, C traced (n = 3)
            // and the finger on B, index 1 matches, the markers at index 2 go and C is popped,
            // leaving A, B.
            if (n >= 2 && mTraceCells[n - 2].x == cell.col && mTraceCells[n - 2].y == cell.row) {
                // A trace may grow longer than the marker lists; steps past their end have no
                // sprites to remove.
                if (n - 1 < mTraceBlockSprites.size()) {
                    removeMarker(mTraceBlockSprites[n - 1]);
                    removeMarker(mTraceDotSprites[n - 1]);
                    removeMarker(mTraceLineSprites[n - 1]);
                }
                mTraceCells.pop_back();
                mLastTouchPosition = touchCentre(cell);
            } else {
                setTouchPanel(cell.col, cell.row, direction, false);
            }
        }
    }
    mIsMoving = false;
}

void Fight::onTouchEnded(Touch*)
{
    if (dropTraceForBusyMember() || mPuzzleAutoMode)
        return;
    engine::log("onTouchEnded");
    if (!mPuzzleRunning || !mWaveActive || !mIsTouching || mIsTouchDone)
        return;
    mIsTouchDone = true;
    // The markers go while mTraceCells still holds the trace, since its length tells how many to
    // remove.
    removeTouchPanel(false);
    const int n = static_cast<int>(mTraceCells.size());
    // One or two panels erase nothing and queue no move, but still pass through resetPanel so that
    // the board opens again.
    if (n >= 3) {
        mAutoFightDoing = true;
        engine::log("hideIcon : 6");
        hideIcon();
        deletePanel(false);
    }
    resetPanel(n);
}

void Fight::onTouchCancelled(Touch*)
{
    // A touch that has already finished its move is left to its own delayed reset.
    if (!mIsTouching || mIsTouchDone)
        return;
    // Like a release of one or two panels: nothing is erased and the board opens again.
    mIsTouchDone = true;
    removeTouchPanel(false);
    resetPanel(0);
}

// The position is the index the cell has, or is about to get, in mTraceCells. Positions past the
// marker lists are skipped, so a long chain still works without markers.
void Fight::addTraceMarkers(std::size_t position, const HexCell& cell)
{
    if (position >= mTraceBlockSprites.size())
        return;
    auto* glow = Sprite::create("puzzle/block_white.png");
    glow->setPosition(touchCentre(cell));
    glow->setScale(0.5f);
    addChild(glow, 1);
    glow->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.05f, 1.0f)));
    // The old pointer is overwritten, not removed, so removeTouchPanel must have run before a new
    // trace starts again at index 0.
    mTraceBlockSprites[position] = glow;
    auto* dot = Sprite::create("puzzle/pazzle_dot.png");
    dot->setPosition(touchCentre(cell));
    addChild(dot, 1081);
    mTraceDotSprites[position] = dot;
}

// Adds one cell to the trace unless it is already there, so a chain cannot cross itself. In quiet
// mode the tap sound and the update of mLastTouchPosition are left out.
void Fight::setTouchPanel(int col, int row, int direction, bool quiet)
{
    const HexCell cell(col, row);
    if (mPuzzleStopped)
        return;
    if (std::any_of(mTraceCells.begin(), mTraceCells.end(), [&](const TraceCell& t) { return t.x == col && t.y == row; }))
        return;
    const std::size_t n = mTraceCells.size();
    mTraceCells.push_back({ col, row, panelKind(col, row) });
    if (!quiet)
        mLastTouchPosition = touchCentre(cell);
    if (Sprite* panel = mPanelSprites[cell.index()]) {
        panel->setScale(0.5f);
        panel->runAction(Sequence::create(ScaleTo::create(0.1f, 0.7f), ScaleTo::create(0.05f, 0.6f), ScaleTo::create(0.05f, 0.7f)));
    }
    addTraceMarkers(n, cell);
    if (!quiet) {
        // n is the length before this cell, so the first cell plays tone 1 and the eighth and
        // later ones tone 8. In fever each cell plays tone 8.
        const int tone = mFeverStarted ? 8 : std::min(static_cast<int>(n) + 1, 8);
        Sound::playSE("puzzle/battle_tap_" + std::to_string(tone));
    }
    // The first cell has no predecessor and gets no line.
    if (n > 0 && n < mTraceLineSprites.size() && direction >= 1 && direction <= 6) {
        auto* line = Sprite::create(kLinkLines[direction].picture);
        line->setPosition(touchCentre(cell) + kLinkLines[direction].offset);
        addChild(line, 1082);
        mTraceLineSprites[n] = line;
    }
}

// Puts a blast or group cell into the trace without sound, line or duplicate check, so that
// deletePanel can handle it like a traced one.
void Fight::takeBlastCell(const HexCell& cell, int kind)
{
    addTraceMarkers(mTraceCells.size(), cell);
    mTraceCells.push_back({ cell.col, cell.row, kind });
}

// Decides what a first touch takes: a colour panel only itself, a special panel its blast cells, a
// group tap the whole group. The colour case returns early because the drag adds the rest.
void Fight::touchPanel(int col, int row, bool quiet)
{
    const HexCell cell(col, row);
    const int kind = panelKind(col, row);
    engine::log("touchPanel : %i", kind);
    if (!mIsGroupTap) {
        if (Board::isColour(kind))
            setTouchPanel(col, row, 0, quiet);
        if (!Board::isSpecial(kind))
            return;
    }
    mLastTouchPosition = touchCentre(cell);
    const Board kinds = board();
    std::vector<HexCell> cells;
    if (mIsGroupTap) {
        mGroupCells.clear();
        checkChainNum(mGroupCells, kind, col, row, true);
        // The tapped cell goes first and is skipped in the loop, because deletePanel counts each
        // entry and a duplicate would count twice.
        cells.push_back(cell);
        for (const HexCell& member : mGroupCells)
            if (member != cell)
                cells.push_back(member);
    } else {
        // Colours start at 1, so 0 means none chosen; it is also what specials other than the
        // rainbow panel pass on.
        int colour = 0;
        if (kind == Board::RAINBOW) {
            const std::vector<int> colours = kinds.coloursPresent();
            // A board without colour panels: the rainbow panel takes only itself.
            if (!colours.empty())
                colour = colours[engine::arc4random() % colours.size()];
        }
        cells = kinds.blastCells(cell, colour);
    }
    for (const HexCell& taken : cells)
        takeBlastCell(taken, kinds.kind(taken));
}

// Removes sprites only and leaves mTraceCells as it is. Index 0 is skipped for lines because no
// line leads to the first cell.
void Fight::removeTouchPanel(bool keepLines)
{
    if (mPuzzleStopped)
        return;
    for (std::size_t i = 0; i < mTraceCells.size() && i < mTraceBlockSprites.size(); ++i) {
        removeMarker(mTraceBlockSprites[i]);
        removeMarker(mTraceDotSprites[i]);
        if (i > 0 && !keepLines)
            removeMarker(mTraceLineSprites[i]);
    }
    removeHint();
}

void Fight::removeHint()
{
    // Every marker goes, also when a later refill found a shorter chain than the one shown.
    if (mIsHintShown) {
        for (Sprite*& marker : mHintSprites)
            removeMarker(marker);
        mIsHintShown = false;
    }
}

// Empties the traced cells and queues one move record for runTurnSteps. Slot 0 holds the number of
// colour panels and slots 1 to 5 the number of each colour: three panels of colour 2 give 3, 0, 3,
// 0, 0, 0.
void Fight::deletePanel(bool)
{
    std::array<int, 6> counts {};
    std::array<bool, 6> sounded {};
    const std::string particles = FileUtils::getInstance()->getWritablePath() + "resource/ss/peffect/";
    for (const TraceCell& taken : mTraceCells) {
        if (taken.iconId <= 0)
            continue;
        const HexCell cell(taken.x, taken.y);
        if (Board::isColour(taken.iconId)) {
            // The erase sound plays once for each colour in the move, the drop sound once for each
            // panel.
            if (!sounded[taken.iconId])
                Sound::playSE(mFeverStarted ? "puzzle/erase_special" : "puzzle/erase");
            sounded[taken.iconId] = true;
            ++counts[taken.iconId];
            ++counts[0];
            Sound::playSE("puzzle/drop" + std::to_string(taken.iconId));
            if (auto* burst = ParticleSystemQuad::create(particles + "drop" + std::to_string(taken.iconId) + ".plist")) {
                burst->setAutoRemoveOnFinish(true);
                burst->setPosition(touchCentre(cell));
                addChild(burst, 104);
            }
        } else {
            Sound::playSE("puzzle/erase_special");
            if (taken.iconId == 7)
                Sound::playSE("puzzle/recovery");
        }
        updateFeverBar(0, false);
        // The sprite removes itself a moment later, but its slot and the board cell are emptied
        // now, so the cell already counts as free.
        if (Sprite* panel = mPanelSprites[cell.index()])
            panel->runAction(Sequence::create(FadeIn::create(0.02f), RemoveSelf::create()));
        mPanelSprites[cell.index()] = nullptr;
        setPanelKind(cell, Board::EMPTY);
    }
    // A record is queued even when no colour panel was hit; its zero total tells runTurnSteps that
    // nobody attacks.
    mMoveQueue.push_back({ counts[0], counts[1], counts[2], counts[3], counts[4], counts[5] });
}

// Ends a move of any length. Callers must read the trace length before this call, which clears the
// trace at once but the touch flags only after the delay.
void Fight::resetPanel(int count)
{
    setIcon(count, false);
    mTraceCells.clear();
    runAction(Sequence::create(DelayTime::create(_isUsingEnergy ? 0.f : 0.2f), CallFunc::create([this] { resetTouchInfo(); })));
}

void Fight::resetTouchInfo()
{
    mIsTouching = false;
    mIsTouchDone = false;
}

void Fight::resetWhiteSprite()
{
    for (auto& colour : mWhiteSprites)
        for (Sprite* outline : colour)
            if (outline)
                outline->setVisible(false);
}

void Fight::showWhiteSpriteAll(float delay)
{
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] { showWhiteSpriteAllSet(); })));
}

// The fever state is checked after the delay, so outlines are hidden if fever ended meanwhile.
// Otherwise this only switches outlines on, so callers hide the old ones first.
void Fight::showWhiteSpriteAllSet()
{
    if (!mFeverArmed && !mFeverStarted) {
        resetWhiteSprite();
        return;
    }
    const Board kinds = board();
    // Colours count from 1 but the outline lists from 0, hence colour - 1.
    for (int colour = 1; colour <= Board::LAST_COLOUR; ++colour)
        for (const HexCell& cell : kinds.groupedCells(colour))
            if (Sprite* outline = mWhiteSprites[colour - 1][cell.index()])
                outline->setVisible(true);
}
