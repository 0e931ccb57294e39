/*
 * Carries out a single or an eleven-fold draw: it gathers the rows that can be drawn, picks from
 * them, stores the characters together with the charge and only then adds the presentation. mKind
 * selects the table, the price and the reported event for both. The presentation receives finished
 * results and has no part in the choice.
 */
#include "gacha_shop/Gacha.h"

#include "gacha_shop/CharacterStore.h"
#include "gacha_shop/Gacha11AnimationLayer.h"
#include "gacha_shop/GachaAnimationLayer.h"
#include "gacha_shop/rules/DrawRules.h"
#include "gacha_shop/rules/GachaKind.h"

#include "ActivityAccessor.h"
#include "Common.h"

#include "engine/base/Log.h"

#include <vector>

namespace {

constexpr int kElevenDraws = 11;

// Handed to DrawRules::drawableRows as its converter from cell text to number.
int tableInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

std::vector<DrawRules::Row> drawableRows(const GachaKind& kind)
{
    auto* common = Common::getInstance();
    return DrawRules::drawableRows(common->getCSV(kind.drawTable), common->getCSV("chara_master"), tableInt);
}

// Any currency other than Crystal is charged as Diamond, so a further currency in GachaKind needs
// its own case here.
CharacterStore::Price priceOf(const GachaKind& kind)
{
    return { kind.currency == GachaKind::Currency::Crystal ? CharacterStore::Currency::Crystal
                                                           : CharacterStore::Currency::Diamond,
        kind.price };
}

} // namespace

void Gacha::playGacha()
{
    const GachaKind kind = GachaKind::of(mKind);
    // Reported before the pick, so a draw that then fails is reported as well.
    ActivityAccessor::doFunctionWithArg("GAIEvent", "gacha", kind.eventAction, "", "");
    const std::vector<DrawRules::Row> rows = drawableRows(kind);
    const long picked = DrawRules::pick(rows);
    if (picked < 0) {
        engine::log("gacha: nothing to draw from %s", kind.drawTable.c_str());
        return;
    }
    const DrawRules::Row& row = rows[static_cast<std::size_t>(picked)];
    // Stored and charged before anything is shown; a failure shows nothing.
    if (!CharacterStore::store({ { row.charaId, row.level } }, priceOf(kind))) {
        engine::log("gacha: the draw of %d could not be stored", row.charaId);
        return;
    }
    if (auto* presentation = GachaAnimationLayer::create(mKind, row.charaId, row.level))
        addChild(presentation);
}

void Gacha::play11Gacha()
{
    const GachaKind kind = GachaKind::of(mKind);
    ActivityAccessor::doFunctionWithArg("GAIEvent", "gacha", kind.eventAction, "", "");
    const std::vector<DrawRules::Row> rows = drawableRows(kind);
    // Nothing is stored inside the loop, so leaving it on an empty pick drops the characters drawn
    // so far without a charge.
    std::vector<DrawRules::Row> drawn;
    std::vector<int> rarities;
    for (int i = 0; i < kElevenDraws; ++i) {
        // Only the draw at index 10 can be a guaranteed one: the ten rarities before it decide
        // whether it picks from guaranteeRows or from all rows.
        const bool last = i == kElevenDraws - 1;
        const std::vector<DrawRules::Row>& from
            = last && DrawRules::needsGuarantee(rarities) ? DrawRules::guaranteeRows(rows) : rows;
        const long picked = DrawRules::pick(from);
        if (picked < 0) {
            engine::log("gacha: nothing to draw from %s", kind.drawTable.c_str());
            return;
        }
        // The index belongs to the list just picked from; looked up in rows after a guaranteed
        // pick, it could name another character.
        drawn.push_back(from[static_cast<std::size_t>(picked)]);
        rarities.push_back(drawn.back().rarity);
    }
    // One pass fills all three lists in draw order, so the same index means the same draw in each
    // of them, and a character drawn twice appears twice.
    std::vector<CharacterStore::NewCharacter> characters;
    std::vector<int> ids;
    std::vector<int> levels;
    for (const DrawRules::Row& row : drawn) {
        characters.push_back({ row.charaId, row.level });
        ids.push_back(row.charaId);
        levels.push_back(row.level);
    }
    // All eleven and the charge in one: a failed insert no longer costs 100 diamonds.
    if (!CharacterStore::store(characters, priceOf(kind))) {
        engine::log("gacha: the eleven-draw could not be stored");
        return;
    }
    if (auto* presentation = Gacha11AnimationLayer::create(mKind, ids, levels))
        addChild(presentation);
}
