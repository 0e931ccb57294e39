#pragma once

#include <string>
#include <utility>
#include <vector>

// Where every newly obtained character enters the player database (draws, the first-run
// draw, the shop, the campaign's free draw): its user_character row, the skills it has
// learned by its level and its character-book entry, together with the price paid for it, in
// one transaction, so that a failure leaves nothing half-stored and takes nothing.
class CharacterStore {
public:
    CharacterStore() = delete;

    using Table = std::vector<std::vector<std::string>>;

    struct NewCharacter {
        int charaId = 0;
        int level = 1;
    };
    enum class Currency { None, Diamond, Crystal };
    struct Price {
        Currency currency = Currency::None;
        int amount = 0;
    };

    // Stores the characters outside the party and takes the price. Nothing is stored and
    // nothing taken when the balance no longer covers the price or any write fails; a
    // character already in the book is no failure. On success the header labels show the
    // new balance and userCharaIds (when given) receives the new rows' ids in order.
    static bool store(
        const std::vector<NewCharacter>& characters, const Price& price, std::vector<int>* userCharaIds = nullptr);
    // Stores the first-run character as the party's leader in slot 1, after moving out of the
    // party whatever stands in slot 1 or leads it (left by an earlier accept that was cut
    // short), so there is never a second leader.
    static bool storeLeader(const NewCharacter& character, std::vector<int>* userCharaIds = nullptr);

    // The (skill id, count) pairs a character has learned by `level`: the level table's rows
    // from the top up to the first row above the level, skill "0" left out, a later row of the
    // same skill replacing its count, in the text order of the skill ids ("10" before "9").
    static std::vector<std::pair<int, int>> learnedSkills(
        const Table& levelTable, int level, int (*toInt)(const std::string&));
};
