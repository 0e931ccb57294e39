/*
 * Draws the player's arena party as a row of portrait frames. Rows from the user's characters are
 * matched with the "chara_master" table, which supplies rarity, picture and attribute, and
 * LineUpRules supplies the places. Each frame carries its portrait, mark and level as children, so
 * they move and scale with it.
 */
#include "arena/Arena.h"

#include "arena/ArenaColumns.h"
#include "arena/ArenaWidgets.h"
#include "arena/rules/LineUpRules.h"

#include "WXSqlite.h"
#include "character/CharaView.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

constexpr float kFrameScale = 0.82f;

} // namespace

void Arena::setUserCharaIcons()
{
    // Replaces the layer of an earlier call, so calling this again does not stack a second row of
    // icons.
    engine::Layer* layer = ArenaWidgets::freshLayer(this, "userCharaIconsLayer");
    const engine::Size visible = layer->getContentSize();
    Common* common = Common::getInstance();

    auto party = LineUpRules::firstFive(
        WXSqlite::getInstance()->selectData("id, chara_id, level, leader_flag", "user_character",
                                            "deck_number > 0 ORDER BY deck_number ASC"),
        "party");
    // The places are worked out for the whole party before the master lookup. If the second of
    // three members is skipped below, the third still stands at xs[2] and a gap remains.
    const std::vector<float> xs = LineUpRules::partyX(static_cast<int>(party.size()));
    const Common::Table master = common->getCSV("chara_master");
    for (std::size_t i = 0; i < party.size(); ++i) {
        auto& member = party[i];
        const int found = LineUpRules::masterRow(master, member["chara_id"]);
        if (found < 0) {
            engine::log("Arena: party member %d is not in \"chara_master\" and is left out", member["chara_id"]);
            continue;
        }
        engine::Sprite* frame
            = ArenaWidgets::sprite("box/box_rare_" + Common::cell(master, found, ArenaColumns::CharaRarity) + ".png");
        frame->setScale(kFrameScale);
        frame->setPosition(xs[i] * visible.width, LineUpRules::PARTY_Y * visible.height);
        layer->addChild(frame, 0, "rarityBG");
        const engine::Size size = frame->getContentSize();
        // Children are placed in the frame's unscaled coordinates. In a frame 100 wide the centre
        // is 50, which appears 41 from the frame's left edge at scale 0.82.
        const Vec2 centre(size.width / 2, size.height / 2);

        // The evolution is looked up by the id of the user's own row, not by chara_id.
        const std::string icon = CharaView::iconPicture(Common::cell(master, found, ArenaColumns::CharaIcon),
                                                        common->getCharaEvolution(member["id"]));
        engine::Sprite* portrait = ArenaWidgets::sprite(icon);
        portrait->setPosition(centre);
        frame->addChild(portrait, 0, "icon");
        const std::string attribute = Common::cell(master, found, ArenaColumns::CharaAttribute);
        // Attribute 0 means no mark.
        if (common->stoi(attribute) != 0) {
            engine::Sprite* mark = ArenaWidgets::sprite("box/box_zokusei_" + attribute + ".png");
            mark->setPosition(centre);
            frame->addChild(mark, 1, "attribute");
        }
        // Shown at size 20 once the frame's scale applies.
        engine::Label* level = ArenaWidgets::label(common->formatText(34, {member["level"]}), 20 / kFrameScale);
        level->setPosition(size.width / 2, 4);
        frame->addChild(level, 2, "levelText");
    }
}
