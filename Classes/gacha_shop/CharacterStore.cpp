/*
 * Turns new characters into a list of SQL statements and runs them together with their price in
 * one transaction. store and storeLeader both refuse ids below 1 first, then let addCharacter
 * append the rows of each character, and end in run. run appends the charge as the last statement,
 * and refreshes the header label only after the transaction has succeeded.
 */
#include "gacha_shop/CharacterStore.h"

#include "character/CharaTableColumns.h"

#include "Common.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"

#include <map>

namespace {

using Statement = WXSqlite::Statement;
using Check = Statement::Check;

// A plain function, so that it can be passed as the toInt pointer of learnedSkills, which itself
// needs no access to Common.
int tableInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

// The user_character insert has to come first: as the NewRow statement it supplies the :row_id
// that the skill rows after it use.
void addCharacter(std::vector<Statement>& statements, const CharacterStore::NewCharacter& character, bool leader)
{
    // Every value is an integer here: the tables are downloaded text.
    statements.push_back({ "INSERT INTO user_character (chara_id, level, deck_number, leader_flag) VALUES ("
            + std::to_string(character.charaId) + ", " + std::to_string(character.level)
            + (leader ? ", 1, 1)" : ", 0, 0)"),
        Check::NewRow });
    Common::Table levels = Common::getInstance()->getCSV("chara/chara_" + std::to_string(character.charaId));
    for (const auto& [skill, count] : CharacterStore::learnedSkills(levels, character.level, tableInt))
        statements.push_back({ "INSERT INTO character_skill (user_character_id, skill_id, count) VALUES (:row_id, "
                + std::to_string(skill) + ", " + std::to_string(count) + ")",
            Check::Runs });
    // The book keeps each character once: one seen before is no failure.
    statements.push_back(
        { "INSERT INTO character_book (id) VALUES (" + std::to_string(character.charaId) + ")", Check::MayExist });
}

// Null for None, which run takes as nothing to charge. The result goes into the SQL text as it is,
// so it must be a column of user_parameter.
const char* column(CharacterStore::Currency currency)
{
    switch (currency) {
    case CharacterStore::Currency::Diamond:
        return "diamond";
    case CharacterStore::Currency::Crystal:
        return "crystal";
    case CharacterStore::Currency::None:
        break;
    }
    return nullptr;
}

bool run(std::vector<Statement>& statements, const CharacterStore::Price& price, std::vector<int>* userCharaIds)
{
    const char* currency = column(price.currency);
    // The default Price that storeLeader passes has no column and an amount of 0, so no UPDATE is
    // added and no label is refreshed.
    const bool charged = currency && price.amount > 0;
    if (charged) {
        // Taken only while the balance still covers it: the shop may have spent it meanwhile.
        const std::string amount = std::to_string(price.amount);
        // With 50 diamonds and a price of 60 the WHERE matches no row, ChangesRow fails, and the
        // character rows queued before it are undone as well.
        statements.push_back({ std::string("UPDATE user_parameter SET ") + currency + " = " + currency + " - " + amount
                + " WHERE id = 1 AND " + currency + " >= " + amount,
            Check::ChangesRow });
    }
    // Only the file of user_character is opened here, so character_skill, character_book and
    // user_parameter have to live in that same file.
    if (!WXSqlite::getInstance()->runInTransaction("user_character", statements, userCharaIds))
        return false;
    // A change by 0 rewrites the header labels from the stored balance.
    if (charged && price.currency == CharacterStore::Currency::Diamond)
        Common::getInstance()->changeDiamond(false, 0);
    else if (charged)
        Common::getInstance()->changeCrystal(false, 0);
    return true;
}

// A draw from an empty table gives id 0: no row is made of it.
bool valid(const std::vector<CharacterStore::NewCharacter>& characters)
{
    // One bad id refuses the whole batch, before any statement is built.
    for (const auto& character : characters) {
        if (character.charaId < 1) {
            engine::log("character store: no character %d; nothing stored", character.charaId);
            return false;
        }
    }
    return true;
}

} // namespace

bool CharacterStore::store(
    const std::vector<NewCharacter>& characters, const Price& price, std::vector<int>* userCharaIds)
{
    if (!valid(characters))
        return false;
    std::vector<Statement> statements;
    for (const NewCharacter& character : characters)
        addCharacter(statements, character, false);
    return run(statements, price, userCharaIds);
}

bool CharacterStore::storeLeader(const NewCharacter& character, std::vector<int>* userCharaIds)
{
    if (!valid({ character }))
        return false;
    // Has to run before the insert, or it would take the new leader out of slot 1 too. Its check
    // is Runs because matching no row is the normal case.
    std::vector<Statement> statements {
        { "UPDATE user_character SET deck_number = 0, leader_flag = 0 WHERE deck_number = 1 OR leader_flag = 1",
            Check::Runs },
    };
    addCharacter(statements, character, true);
    return run(statements, {}, userCharaIds);
}

std::vector<std::pair<int, int>> CharacterStore::learnedSkills(
    const Table& levelTable, int level, int (*toInt)(const std::string&))
{
    std::map<std::string, int> counts;
    // Rows must be sorted by rising level. At level 10, rows of level 1 (skill 5, count 1), level
    // 8 (skill 5, count 2) and level 12 (skill 7, count 1) give just (5, 2).
    for (const auto& row : levelTable) {
        // A short row ends the table as a higher level would.
        if (row.size() <= static_cast<std::size_t>(CharaLevel::SkillCount) || toInt(row[CharaLevel::Level]) > level)
            break;
        if (row[CharaLevel::SkillId] != "0")
            counts[row[CharaLevel::SkillId]] = toInt(row[CharaLevel::SkillCount]);
    }
    std::vector<std::pair<int, int>> skills;
    // Drops ids that were not the text "0" but still read as 0 or less.
    for (const auto& [skill, count] : counts)
        if (toInt(skill) > 0)
            skills.emplace_back(toInt(skill), count);
    return skills;
}
