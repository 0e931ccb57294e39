/*
 * Changes who is in the party by rewriting deck_number and leader_flag in user_character. A cell's
 * tap arrives in chooseCandidate: with mMemberID 0 the character is added straight away, otherwise
 * it is shown in the frame and kept in mCandidateID until the swap button runs swapMember. A
 * completed swap ends in rebuildFormation, which takes this layer off its parent, so nothing may
 * use the layer afterwards. A swap that fails leaves the screen open with its choice.
 */
#include "character/SwapLayer.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/FormationLayer.h"
#include "character/SortLayer.h"
#include "home/WebViewADLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;

namespace {

constexpr int kAdZ = 108;

int field(const WXSqlite::Row& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? 0 : it->second;
}

std::string idIs(int id)
{
    return "id = " + std::to_string(id);
}

} // namespace

SwapLayer* SwapLayer::create(int memberId)
{
    auto* layer = new SwapLayer();
    if (!layer->init(memberId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SwapLayer::~SwapLayer() = default;

bool SwapLayer::init(int memberId)
{
    if (!Layer::init())
        return false;
    // Set before anything is built: the frame, the height of the list and the meaning of a tap all
    // depend on whether it is 0.
    mMemberID = memberId;
    Sound::playBGM("bgm_back");
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* cover = Popup::addCover(this);
    cover->setName("cover");
    addHeader();

    engine::Sprite* frame = ArenaWidgets::sprite("frame_change.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.79f);
    // Has to be a child under this name before setFrameSwapLayer runs, which finds the frame by
    // it.
    addChild(frame, 0, "frameSwap");
    if (mMemberID == 0)
        frame->setVisible(false);
    else
        setFrameSwapLayer(true, mMemberID);

    setSwapListView();
    addFooter();
    // A child of the cover, so kAdZ ranks it among the cover's children only, not against the list
    // or the footer.
    if (auto* ad = WebViewADLayer::create(Vec2(visible.width * 0.5f, 0)))
        cover->addChild(ad, kAdZ);
    return true;
}

void SwapLayer::addHeader()
{
    CharaScreen::addCurrency(ScreenHeader::add(this, Common::getInstance()->getText(13)), CharaScreen::Currency::Coin,
                             this);
}

void SwapLayer::addFooter()
{
    engine::Node* footer = CharaScreen::addFooter(this, [this] { removeFromParent(); })->getParent();
    const Size fs = footer->getContentSize();

    // Inert, without even its sound, until a candidate is chosen.
    Button* swap = Button::create("btn_irekae.png", "btn_irekae.png");
    if (!swap) {
        engine::log("SwapLayer: no picture btn_irekae.png");
        // An empty button takes over, so the listener, position and name below still have a node
        // to go on.
        swap = Button::create();
    }
    swap->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED && mCandidateID != 0)
            swapMember();
    });
    swap->setPosition(Vec2(fs.width * 0.5f, fs.height * 0.5f));
    footer->addChild(swap, 0, "swapButton");

    Button* sort = ArenaWidgets::button("btn_sort.png", [this] {
        // The popup must be a child of this layer: it looks to its parent for the list to rebuild,
        // and the word tells it which kind of screen that is.
        if (auto* popup = SortLayer::create("SwapLayer"))
            addChild(popup);
    });
    sort->setPosition(Vec2(fs.width * 0.865f, fs.height * 0.5f));
    footer->addChild(sort, 0, "sortButton");
}

void SwapLayer::chooseCandidate(int candidateId)
{
    Sound::playSE("se_touch");
    if (mMemberID == 0) {
        addToParty(candidateId);
        return;
    }
    // The previous candidate's half goes first, so tapping one cell after another does not pile up
    // panels under one name.
    if (engine::Node* frame = getChildByName("frameSwap"))
        if (engine::Node* right = frame->getChildByName("frameSwapLayerRight"))
            right->removeFromParent();
    setFrameSwapLayer(false, candidateId);
    // From here on the swap button reacts, since its listener tests this id for 0.
    mCandidateID = candidateId;
}

void SwapLayer::addToParty(int candidateId)
{
    auto* db = WXSqlite::getInstance();
    const auto party = db->selectData("id, deck_number", "user_character", "deck_number > 0");
    // Counted from the database at the moment of the tap, not from what the list showed when it
    // was built.
    if (party.size() >= kMaxParty) {
        engine::log("SwapLayer: the party already has %zu members, %d stays outside", party.size(), candidateId);
        return;
    }
    // After the largest number in use, so a gap left by an earlier change repeats no number.
    int last = 0;
    // With 1, 2 and 4 in use the newcomer gets 5, where the member count plus one would repeat 4.
    // An empty party gives 1.
    for (const auto& member : party)
        last = std::max(last, field(member, "deck_number"));
    if (!db->updateData("user_character", "deck_number = " + std::to_string(last + 1), idIs(candidateId)))
        engine::log("SwapLayer: %d was not added to the party", candidateId);
    rebuildFormation();
}

void SwapLayer::swapMember()
{
    Sound::playSE("se_touch");
    auto* db = WXSqlite::getInstance();
    const auto member = db->selectData("deck_number, leader_flag", "user_character", idIs(mMemberID));
    if (member.empty()) {
        engine::log("SwapLayer: member %d has no row, nothing swapped", mMemberID);
        return;
    }
    // Kept as text, such as "deck_number = 2, leader_flag = 1", before the member's row is
    // cleared; the same assignment serves the candidate and, if that fails, the way back.
    const std::string place = "deck_number = " + std::to_string(field(member[0], "deck_number")) + ", leader_flag = "
        + std::to_string(field(member[0], "leader_flag"));
    // Cleared first, so the two characters never hold the same place or the leader flag together.
    // If this write fails nothing has changed yet and there is nothing to undo.
    if (!db->updateData("user_character", "deck_number = 0, leader_flag = 0", idIs(mMemberID)))
        return;
    // The member is out already: a candidate that did not take the place (a failed write or no
    // row, read back) gives it back to the member.
    const bool taken = db->updateData("user_character", place, idIs(mCandidateID))
        && !db->selectData("id", "user_character", idIs(mCandidateID) + " AND deck_number > 0").empty();
    if (!taken) {
        engine::log("SwapLayer: candidate %d did not take member %d's place, the member keeps it", mCandidateID,
                    mMemberID);
        if (!db->updateData("user_character", place, idIs(mMemberID)))
            engine::log("SwapLayer: member %d could not be put back", mMemberID);
        return;
    }
    rebuildFormation();
}

void SwapLayer::rebuildFormation()
{
    // Fetched up front, because the new formation screen is added to it just before this layer
    // leaves it.
    engine::Node* holder = getParent();
    if (!holder)
        return;
    // Only the formation screen itself: the status sheet goes by the same name.
    for (engine::Node* child : holder->getChildren()) {
        if (child->getName() == "formationLayer" && dynamic_cast<FormationLayer*>(child)) {
            child->removeFromParent();
            // The loop has to stop here: the removal changes the very list of children it walks
            // through.
            break;
        }
    }
    if (auto* formation = FormationLayer::create())
        holder->addChild(formation, FormationLayer::OVERLAY_Z);
    removeFromParent();
}
