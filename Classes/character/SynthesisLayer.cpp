/*
 * Merges the skills of one character, the material, into another, the base, for diamonds. A tap on
 * a grid cell goes to choose, which updates the two ids with their attributes, the frame and the
 * price, then rebuilds the grid so that isDimmed is asked again for the new choice. An id of 0
 * means that side is still open. The start button runs synthesize, which reads everything afresh
 * from the database, writes the result as one transaction and on success has reopen put a new
 * screen in place of this one.
 */
#include "character/SynthesisLayer.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaGrid.h"
#include "character/CharaHalfPanel.h"
#include "character/CharaMoreDetailLayer.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/CharaScreen.h"
#include "character/GrowthRules.h"
#include "character/SortLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <map>
#include <utility>
#include <vector>

using engine::Size;
using engine::Vec2;
using Statement = WXSqlite::Statement;
using Check = Statement::Check;

namespace {

// setFrameSynthesisLayer gives the panels these names and choose removes them by the same names.
const char* kLeft = "frameSynthesisLayerLeft";
const char* kRight = "frameSynthesisLayerRight";

// A caller that reads a column from the rows has to name it in columns.
std::vector<WXSqlite::Row> skillsOf(int userCharaId, const std::string& columns)
{
    return WXSqlite::getInstance()->selectData(columns, "character_skill",
                                               "user_character_id = " + std::to_string(userCharaId));
}

// The price depends on how many skill rows the material has, not on their counts: one skill with a
// count of 3 is still one.
int priceFor(std::size_t skills)
{
    return GrowthRules::synthesisPrice(Common::getInstance()->getCSV("gousei_gewel"), static_cast<int>(skills));
}

bool owned(int userCharaId)
{
    return !WXSqlite::getInstance()->selectData("id", "user_character", "id = " + std::to_string(userCharaId)).empty();
}

} // namespace

SynthesisLayer* SynthesisLayer::create(int baseId)
{
    auto* layer = new SynthesisLayer();
    if (!layer->init(baseId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SynthesisLayer::init(int baseId)
{
    if (!Layer::init())
        return false;
    mBaseID = baseId;
    Sound::playBGM("bgm_back");
    Popup::addCover(this);
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* header = ScreenHeader::add(this, Common::getInstance()->getText(12));
    CharaScreen::addCurrency(header, CharaScreen::Currency::Diamond, this);
    CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, this);

    engine::Sprite* frame = ArenaWidgets::sprite("frame_gousei.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.79f);
    addChild(frame, 0, "frameSynthesis");
    // After the frame is in place, where the panel goes, and before the grid is built, which needs
    // the base's attribute to decide what to dim.
    if (baseId != 0)
        setFrameSynthesisLayer(true, baseId);

    setSynthesisListView();
    addFooter();
    CharaScreen::removeFooterAd();
    if (auto* menu = CharaOperationMenuLayer::create("synthesis"))
        addChild(menu, OVERLAY_Z, "menu");
    return true;
}

void SynthesisLayer::addFooter()
{
    // The name is needed again by showPrice, which finds the price label through the footer.
    CharaScreen::addFooter(this, [this] { CharaScreen::close(this, true); }, "footerBG");
    engine::Node* footer = getChildByName("footerBG");
    const Size fs = footer->getContentSize();
    // Its own effect, and only when the synthesis goes ahead.
    engine::ui::Button* button = CharaScreen::quietButton("btn_gouseistart.png", [this] { synthesize(); });
    button->setPosition(Vec2(fs.width * 0.484f, fs.height * 0.5f));
    footer->addChild(button, 0, "synthesisButton");
    const Size bs = button->getContentSize();
    // Starts at 0, as no material is chosen yet; the right anchor lets the price grow to the left.
    CharaScreen::addLabel(button, "0", 24, Vec2(1, 0.5f), Vec2(bs.width * 0.88f, bs.height * 0.5f), "priceText")
        ->setLocalZOrder(1);
    // Above the footer menu, which would cover the popup's lower buttons; the choice stays and
    // the popup rebuilds the grid when it closes.
    engine::ui::Button* sort = ArenaWidgets::button("btn_sort.png", [this] {
        if (auto* popup = SortLayer::create("SynthesisLayer"))
            addChild(popup, OVERLAY_Z);
    });
    sort->setPosition(Vec2(fs.width * 0.865f, fs.height * 0.5f));
    footer->addChild(sort, 0, "sortButton");
}

void SynthesisLayer::setFrameSynthesisLayer(bool isBase, int userCharaId)
{
    const CharaHalfPanel::Shown shown
        = CharaHalfPanel::add(getChildByName("frameSynthesis"), isBase, userCharaId, isBase ? kLeft : kRight, this);
    if (isBase) {
        // Taken from the panel, so a screen opened with a base id, where no cell was tapped, knows
        // the attribute too.
        mBaseAttribute = shown.attribute;
        if (!shown.panel)
            mBaseID = 0;
    } else if (!shown.panel) {
        // No panel means the character could not be shown, so the choice is taken back, together
        // with the price that choose has already put up.
        mMaterialID = 0;
        mMaterialAttribute.clear();
        showPrice(0);
    }
}

void SynthesisLayer::setSynthesisListView()
{
    CharaGrid::Options options;
    options.name = "SynthesislistView";
    options.height = 0.46f;
    options.top = 0.65f;
    options.decorate = [this](CharaGrid::Cell& cell) {
        if (isDimmed(cell.record.at("id"), cell.record.at("deck_number"), cell.attribute()))
            CharaGrid::dim(cell.button);
    };
    options.onTap = [this](const CharaGrid::Cell& cell) { choose(cell.record.at("id"), cell.attribute()); };
    CharaGrid::build(this, options);
}

// With an unlisted base of attribute "2", other attributes and party members are dimmed. If the
// base itself is in the party it stays open, so that a second tap can release it.
bool SynthesisLayer::isDimmed(int userCharaId, int deckNumber, const std::string& attribute) const
{
    // Once a base is chosen only it and the characters of its attribute outside the party
    // can be touched: a party member is never a material.
    if (mBaseID != 0 && (attribute != mBaseAttribute || (deckNumber != 0 && userCharaId != mBaseID)))
        return true;
    // With a material but no base, party members of the same attribute stay open, since they may
    // still become the base.
    return mMaterialID != 0 && attribute != mMaterialAttribute;
}

// The order of the tests decides the role of a tap: the first character becomes the base, the next
// one the material, and a second tap on either releases it. After the base is released while the
// material stays, a tap on the material skips the first test and ends in the last branch, which
// clears it. With both chosen, a tap on a third character matches no branch and changes nothing.
void SynthesisLayer::choose(int userCharaId, const std::string& attribute)
{
    engine::Node* frame = getChildByName("frameSynthesis");
    if (mBaseID == 0 && userCharaId != mMaterialID) {
        mBaseID = userCharaId;
        mBaseAttribute = attribute;
        setFrameSynthesisLayer(true, userCharaId);
    } else if (userCharaId == mBaseID) {
        mBaseID = 0;
        mBaseAttribute.clear();
        frame->removeChildByName(kLeft);
    } else if (mMaterialID == 0) {
        mMaterialID = userCharaId;
        mMaterialAttribute = attribute;
        // Shown before the panel is added, because a panel that fails sets the price back to 0 and
        // that has to be the last word.
        showPrice(priceFor(skillsOf(userCharaId, "skill_id").size()));
        setFrameSynthesisLayer(false, userCharaId);
    } else if (userCharaId == mMaterialID) {
        mMaterialID = 0;
        mMaterialAttribute.clear();
        frame->removeChildByName(kRight);
        showPrice(0);
    }
    setSynthesisListView();
}

// Does nothing while the footer, the button or the label does not exist, so it can be called at
// any stage of the build.
void SynthesisLayer::showPrice(int price)
{
    engine::Node* footer = getChildByName("footerBG");
    engine::Node* button = footer ? footer->getChildByName("synthesisButton") : nullptr;
    if (auto* label = button ? dynamic_cast<engine::Label*>(button->getChildByName("priceText")) : nullptr)
        label->setString(std::to_string(price));
}

void SynthesisLayer::synthesize()
{
    if (mBaseID == 0 || mMaterialID == 0)
        return;
    WXSqlite* db = WXSqlite::getInstance();
    // A missing wallet row counts as 0 diamonds, which still allows a synthesis whose price is 0.
    auto wallet = db->selectData("diamond", "user_parameter", "id = 1");
    const int diamonds = wallet.empty() ? 0 : wallet[0]["diamond"];
    const auto donor = skillsOf(mMaterialID, "skill_id, count");
    // Worked out from the skills just read, not from the label, which may show an older state.
    const int price = priceFor(donor.size());
    if (price > diamonds)
        return;
    // A character gone while its panel shows: nothing is merged into or out of it.
    if (!owned(mBaseID) || !owned(mMaterialID)) {
        engine::log("SynthesisLayer: base %d or material %d has no row, nothing merged", mBaseID, mMaterialID);
        return;
    }

    // A base without skills leaves this empty, so every merged skill becomes an insert below.
    std::map<int, int> held;
    for (auto& row : skillsOf(mBaseID, "skill_id, count"))
        held[row["skill_id"]] = row["count"];
    std::vector<std::pair<int, int>> given;
    // Each row is copied, because operator[] cannot be used on the const rows of donor.
    for (auto row : donor)
        given.emplace_back(row["skill_id"], row["count"]);
    const std::string base = std::to_string(mBaseID);
    const std::string material = std::to_string(mMaterialID);

    // The charge only while the balance still covers it, the merge, and the material with its
    // skills: one transaction, so a failed statement leaves every row and the diamonds as they were.
    std::vector<Statement> statements;
    // A price of 0 adds no charge, so a free synthesis does not hang on the wallet row.
    if (price > 0)
        statements.push_back({ "UPDATE user_parameter SET diamond = diamond - " + std::to_string(price)
                + " WHERE id = 1 AND diamond >= " + std::to_string(price),
            Check::ChangesRow });
    // A skill new to the base is inserted with its full count, a changed one gets only the
    // difference, and an unchanged one needs no statement. If the base holds skill 5 twice and the
    // merge gives skill 5 three times and skill 8 once, skill 5 is raised by 1 and skill 8
    // inserted with 1.
    for (const auto& [skill, count] : GrowthRules::mergedSkills(held, given)) {
        const auto before = held.find(skill);
        if (before == held.end())
            statements.push_back({ "INSERT INTO character_skill (user_character_id, skill_id, count) VALUES (" + base
                    + ", " + std::to_string(skill) + ", " + std::to_string(count) + ")",
                Check::Runs });
        else if (count != before->second)
            statements.push_back({ "UPDATE character_skill SET count = count + " + std::to_string(count - before->second)
                    + " WHERE user_character_id = " + base + " AND skill_id = " + std::to_string(skill),
                Check::ChangesRow });
    }
    // A material that joined the party meanwhile stays.
    statements.push_back({ "DELETE FROM user_character WHERE id = " + material + " AND deck_number = 0",
        Check::ChangesRow });
    // Checked only for running: a material without skills has no row to delete, and that must not
    // undo the synthesis.
    statements.push_back({ "DELETE FROM character_skill WHERE user_character_id = " + material, Check::Runs });
    // On failure the screen and both choices stay as they are, so the player can start again.
    if (!db->runInTransaction("user_character", statements)) {
        engine::log("SynthesisLayer: the synthesis of %d into %d was not stored", mMaterialID, mBaseID);
        return;
    }
    Sound::playSE("se_touch");
    reopen();
}

void SynthesisLayer::reopen()
{
    engine::Node* parent = getParent();
    if (!parent)
        return;
    const int base = mBaseID;
    // Held while it takes itself off its parent.
    retain();
    if (auto* next = SynthesisLayer::create(base))
        parent->addChild(next, OVERLAY_Z);
    // Added after the new screen at the same z, so the sheet lies on top of it.
    if (auto* sheet = CharaMoreDetailLayer::create(base, 1))
        parent->addChild(sheet, OVERLAY_Z);
    removeFromParent();
    // The screens below show the balance after the spend too: headers nested deeper than the
    // shared refresh looks are set here.
    CharaScreen::showCurrenciesAround(parent);
    // Balances the retain above and comes last, as it may destroy the layer.
    release();
}
