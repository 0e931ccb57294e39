#pragma once

// Owned characters for the character-list benchmarks: the sample set's kinds in turn, levels
// spread over 1 to 30, every fifth character evolved one to three times, the first `members`
// in the party (places 1, 2 ...).

#include "Common.h"
#include "WXSqlite.h"

#include <string>
#include <vector>

inline void addOwnedCharacters(int count, int members = 0)
{
    const int kinds = static_cast<int>(Common::getInstance()->getCSV("chara_master").size());
    auto* db = WXSqlite::getInstance();
    std::vector<std::string> inserts;
    for (int i = 0; i < count; ++i)
        inserts.push_back("INSERT INTO user_character (chara_id, level, deck_number) VALUES ("
                          + std::to_string(i % kinds + 1) + ", " + std::to_string(i * 7 % 30 + 1) + ", "
                          + std::to_string(i < members ? i + 1 : 0) + ");");
    db->runInTransaction("user_character", inserts);
    std::vector<std::string> evolved;
    for (int id = 5; id <= count; id += 5)
        evolved.push_back("INSERT INTO character_evolution (user_character_id, count) VALUES (" + std::to_string(id)
                          + ", " + std::to_string(id % 3 + 1) + ");");
    db->runInTransaction("character_evolution", evolved);
}
