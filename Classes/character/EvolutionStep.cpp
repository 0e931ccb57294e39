// The evolution's materials, its price and the step itself.
#include "character/EvolutionLayer.h"

#include "Sound.h"
#include "WXSqlite.h"
#include "character/CharaMoreDetailLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

#include <map>
#include <string>
#include <utility>

using Statement = WXSqlite::Statement;
using Check = Statement::Check;

namespace {

// Reads the balance anew on every call, so a charge made elsewhere counts at once. Without a user
// row the balance is 0, which covers only a price of 0.
int diamonds()
{
    auto rows = WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1");
    return rows.empty() ? 0 : rows[0]["diamond"];
}

// Maps the id of an owned character's row to its kind. A result of 0 means that the row is gone:
// materials() gives up on any kind below 1, and evolve() refuses the step.
int charaIdOf(int userCharaId)
{
    auto rows
        = WXSqlite::getInstance()->selectData("chara_id", "user_character", "id = " + std::to_string(userCharaId));
    return rows.empty() ? 0 : rows[0]["chara_id"];
}

} // namespace

// Finds the rule that applies to the base's next evolution and the owned rows that could pay for
// it. countMaterials() and evolve() both come through here, so the number on display and the rows
// deleted follow from the same query. Callers test rule.evolvable before they use the rest, since
// the early returns hand back a list with no rows.
EvolutionLayer::Materials EvolutionLayer::materials() const
{
    Common* common = Common::getInstance();
    Materials materials;
    const int charaId = charaIdOf(mBaseUserCharaId);
    const Common::Table master = common->getCSV("chara_master");
    const Common::IntMap evolution = common->getCharaEvolution(mBaseUserCharaId);
    // A base that can evolve no further has no material, whatever the columns say.
    if (charaId < 1 || charaId > static_cast<int>(master.size()) || evolution.at("evolvableFlag") == 0)
        return materials;
    // The preview's rule: the phase that the count to be reached lies in.
    materials.rule = GrowthRules::material(master[charaId - 1], evolution.at("count"));
    // The next count can lie past the last phase of the master row, and then there is no kind to
    // search for.
    if (!materials.rule.evolvable)
        return materials;
    // A kind that is its own material never gives up the base or the partner.
    const std::string where = "chara_id = " + std::to_string(materials.rule.charaId) + " and deck_number = 0 and id <> "
        + std::to_string(mBaseUserCharaId) + " and id <> " + std::to_string(mPartnerUserCharaId)
        + " ORDER BY level ASC, id ASC";
    // Lowest level first, and the smaller id between equals, because evolve() takes its rows from
    // the front. With id 7 at level 3 and ids 4 and 9 at level 1, a need of two uses up 4 and 9
    // and spares 7. The test on deck_number keeps party members off the list.
    for (const auto& row : WXSqlite::getInstance()->selectData("id", "user_character", where))
        materials.owned.push_back(row.at("id"));
    return materials;
}

// Refreshes mMaterialEnoughFlag and the owned number in the preview. When no rule applies, both
// stay as they are.
void EvolutionLayer::countMaterials()
{
    const Materials found = materials();
    if (!found.rule.evolvable)
        return;
    const int owned = static_cast<int>(found.owned.size());
    // Set before the label is looked up, so the flag is right even when the preview has not been
    // built. Each lookup below passes a null on instead of reading through it.
    mMaterialEnoughFlag = owned >= found.rule.needed;
    engine::Node* after = getChildByName("frameAfterEvolution");
    engine::Node* preview = after ? after->getChildByName("frameAfterEvolutionLayer") : nullptr;
    if (auto* label = preview ? dynamic_cast<engine::Label*>(preview->getChildByTag(MATERIAL_COUNT_TAG)) : nullptr)
        label->setString(std::to_string(owned));
}

// The partner's skills alone set the price; the base's do not count. A partner without skills is
// looked up with 0.
int EvolutionLayer::priceFor(int partnerUserCharaId)
{
    Common* common = Common::getInstance();
    const auto skills = WXSqlite::getInstance()->selectData(
        "skill_id", "character_skill", "user_character_id = " + std::to_string(partnerUserCharaId));
    return GrowthRules::synthesisPrice(common->getCSV("gousei_gewel"), static_cast<int>(skills.size()));
}

// Writes the price on the evolve button and switches the button on when balance and materials both
// suffice. It relies on the flag from countMaterials(), and evolve() tests both conditions again
// on the press.
void EvolutionLayer::offerEvolution()
{
    engine::ui::Button* button = evolveButton();
    auto* priceText = button ? dynamic_cast<engine::Label*>(button->getChildByName("priceText")) : nullptr;
    if (!priceText || mPartnerUserCharaId == 0)
        return;
    const int price = priceFor(mPartnerUserCharaId);
    priceText->setString(std::to_string(price));
    if (diamonds() >= price && mMaterialEnoughFlag) {
        button->setEnabled(true);
        button->setBright(true);
    }
}

// The order is fixed: the count sets the flag that the offer then reads. A base of 0 means that
// none is chosen.
void EvolutionLayer::updateMaterialNum()
{
    if (mBaseUserCharaId == 0)
        return;
    countMaterials();
    offerEvolution();
}

// Runs in three stages: every check first, then all writes in one transaction, then a new layer in
// place of this one. The early returns leave the database untouched. Rows may change between the
// reads and the writes, so the statements that depend on what was read repeat it in their WHERE
// clause.
void EvolutionLayer::evolve()
{
    const int base = mBaseUserCharaId;
    const int partner = mPartnerUserCharaId;
    if (base == 0 || partner == 0)
        return;
    // Both still there and of one kind; the panels may show a row that went meanwhile.
    const int baseKind = charaIdOf(base);
    if (baseKind == 0 || charaIdOf(partner) != baseKind) {
        engine::log("EvolutionLayer: base %d or partner %d is gone", base, partner);
        return;
    }
    WXSqlite* db = WXSqlite::getInstance();
    const std::string b = std::to_string(base);
    const std::string p = std::to_string(partner);
    // A vector keeps the donor's rows just as they were read, while the base's skills below go
    // into a map with one count per skill. A column absent from a row reads as 0.
    std::vector<std::pair<int, int>> donor;
    for (const auto& row : db->selectData("skill_id, count", "character_skill", "user_character_id = " + p))
        donor.emplace_back(row.count("skill_id") ? row.at("skill_id") : 0, row.count("count") ? row.at("count") : 0);
    // Has to be worked out before the transaction, because it counts the partner's skill rows and
    // the transaction deletes them.
    const int price = priceFor(partner);
    if (price > diamonds())
        return;
    // Collected anew, since mMaterialEnoughFlag dates from the last count. Passing this test also
    // guarantees that the deletion loop below finds an entry for each index it uses.
    const Materials found = materials();
    if (!found.rule.evolvable || static_cast<int>(found.owned.size()) < found.rule.needed)
        return;
    Sound::playSE("se_touch");

    std::map<int, int> held;
    for (const auto& row : db->selectData("skill_id, count", "character_skill", "user_character_id = " + b))
        if (row.count("skill_id"))
            held[row.at("skill_id")] = row.count("count") ? row.at("count") : 0;
    // Held {3: 2, 5: 1} and a donor with (3, 4) and (8, 2) give {3: 3, 5: 1, 8: 2}. Skill 3 rises
    // by one whatever the donor's count is, and skill 8 arrives with its own.
    const std::map<int, int> merged = GrowthRules::mergedSkills(held, donor);

    // One transaction over both files: the charge (only while the balance covers it), the
    // merge, the partner, the materials and the evolution count land together or not at all.
    std::vector<Statement> statements {
        { "UPDATE user_parameter SET diamond = diamond - " + std::to_string(price)
                + " WHERE id = 1 AND diamond >= " + std::to_string(price),
            Check::ChangesRow },
    };
    // Comparing with held sorts the skills: a new one is inserted, a changed one updated, and an
    // unchanged one needs no statement. The update names the old count, so it matches no row if
    // that count has moved since it was read.
    for (const auto& [skill, count] : merged) {
        const std::string s = std::to_string(skill);
        const std::string c = std::to_string(count);
        auto before = held.find(skill);
        if (before == held.end())
            statements.push_back({ "INSERT INTO character_skill (user_character_id, skill_id, count) VALUES (" + b
                    + ", " + s + ", " + c + ")",
                Check::Runs });
        else if (before->second != count)
            statements.push_back({ "UPDATE character_skill SET count = " + c + " WHERE user_character_id = " + b
                    + " AND skill_id = " + s + " AND count = " + std::to_string(before->second),
                Check::ChangesRow });
    }
    // Party members are never consumed, even when they joined after the list was built.
    statements.push_back({ "DELETE FROM user_character WHERE id = " + p + " AND deck_number = 0", Check::ChangesRow });
    // materials() leaves the partner out of this list, so no row is deleted twice; a second DELETE
    // would change no row, against its check.
    for (int i = 0; i < found.rule.needed; ++i)
        statements.push_back(
            { "DELETE FROM user_character WHERE id = " + std::to_string(found.owned[i]) + " AND deck_number = 0",
                Check::ChangesRow });
    // Only has to run, because a partner without skills has no rows to delete.
    statements.push_back({ "DELETE FROM character_skill WHERE user_character_id = " + p, Check::Runs });
    // A count below 1 is taken as no row yet, so the first evolution inserts a 1. Later ones add
    // to the row, but only from the count read here: 2 becomes 3.
    const int count = Common::getInstance()->getCharaEvolution(base).at("count");
    if (count >= 1)
        statements.push_back({ "UPDATE character_evolution SET count = count + 1 WHERE user_character_id = " + b
                + " AND count = " + std::to_string(count),
            Check::ChangesRow });
    else
        statements.push_back(
            { "INSERT INTO character_evolution (user_character_id, count) VALUES (" + b + ", 1)", Check::Runs });
    if (!db->runAcrossFiles({ "user_character", "character_evolution" }, statements)) {
        engine::log("EvolutionLayer: the evolution of %d was not stored", base);
        return;
    }
    // The charge is written; a change of 0 refreshes the headers that the shared refresh reaches.
    Common::getInstance()->changeDiamond(false, 0);

    // Fetched while this layer is still attached, because its successor and the detail sheet go on
    // the same parent.
    engine::Node* parent = getParent();
    if (!parent)
        return;
    if (auto* fresh = EvolutionLayer::create(base))
        parent->addChild(fresh, OVERLAY_Z);
    if (auto* sheet = CharaMoreDetailLayer::create(base, 2))
        parent->addChild(sheet, OVERLAY_Z);
    // Held while its own button's handler runs.
    retain();
    removeFromParent();
    // May destroy this layer, so nothing that touches a member can follow.
    release();
}
