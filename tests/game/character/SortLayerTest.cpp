// The sort popup over the growth screens: its toggles, what it saves and when it closes, and
// the list builder that each caller word runs.
#include "game/home/HomeScenario.h"

#include "character/BuildupLayer.h"
#include "character/EvolutionLayer.h"
#include "character/SaleLayer.h"
#include "character/SortLayer.h"
#include "character/SynthesisLayer.h"

#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <set>

namespace {

// Paths from the scene root. The popup is a child of the screen that opened it, so its path
// extends the screen's.
const char* const kScreen = "BuildupLayer[0]";
const char* const kPopup = "BuildupLayer[0]/SortLayer[0]";

// Shared fixture of the toggle cases, the caller cases and the single tests below: it seeds four
// characters, opens a screen, and reads back the popup's buttons and the order of the screen's
// list.
class SortPopup : public HomeScenario {
protected:
    void seedMore(const std::string&) override
    {
        // Ids 1-3 outside the party, 4 a party member; kinds 1-4 have rarities 1-4.
        for (int kind = 1; kind <= 3; ++kind)
            addMember(kind, 0, 0);
        // The party member matters for the sale list, which leaves it out, while the buildup and
        // synthesis lists show all four ids.
        addMember(4, 1, 1);
    }

    // Makes the screen the direct child of a fresh scene, so that its path is its class name
    // followed by "[0]". The screen is created inside the scene function, after the caller has
    // saved its sort settings.
    void openScreen(const std::function<engine::Node*()>& make)
    {
        show([make] {
            auto* scene = engine::Scene::create();
            scene->addChild(make());
            return scene;
        });
    }
    // Stores the choice first, because the popup takes its starting state from these two keys when
    // it is created. Returns null when the popup did not appear, so callers that use the pointer
    // assert on it.
    SortLayer* openPopup(int attribute, int sortId)
    {
        UD::saveInt("SortAttribute", attribute);
        UD::saveInt("SortID", sortId);
        openScreen([] { return BuildupLayer::create(); });
        EXPECT_TRUE(tap(sortButton(kScreen)));
        return dynamic_cast<SortLayer*>(tryFind(kPopup));
    }
    // Collects the numbers of the lit buttons in a group, counted from 1 as in their names. With
    // attribute 2 stored, for example, the group "attribute" gives { 2 }.
    std::set<int> bright(const char* group, int count) const
    {
        std::set<int> lit;
        for (int i = 1; i <= count; ++i) {
            auto* button = dynamic_cast<engine::ui::Button*>(
                find(std::string(kPopup) + "/touchCatcher/panel/" + group + std::to_string(i)));
            if (button && button->isBright())
                lit.insert(i);
        }
        return lit;
    }
    // The ids a screen lists, in order: its character grid, or a stand-in's list line.
    std::string listOf(const std::string& screen) const
    {
        engine::Node* node = find(screen);
        // The growth screens name their grids differently; the first name that is found decides
        // which one is read.
        for (const char* name : {"BuilduplistView", "SalelistView", "SynthesislistView", "evolutionListView"}) {
            auto* grid = dynamic_cast<engine::ui::ListView*>(node->getChildByName(name));
            if (!grid)
                continue;
            // Cells are read row by row, and the number after the prefix "chara" is the id, so
            // "chara12" adds "12". Children with other names are passed over. The ids are joined
            // with single spaces, the form in which the expected lists are written.
            std::string ids;
            for (engine::ui::Widget* row : grid->getItems())
                for (engine::Node* cell : row->getChildren())
                    if (cell->getName().rfind("chara", 0) == 0)
                        ids += (ids.empty() ? "" : " ") + cell->getName().substr(5);
            return ids;
        }
        return labelText(screen + "/charaList");
    }
    // The sort button: on a growth screen's footer, or on a stand-in itself.
    std::string sortButton(const std::string& screen) const
    {
        // Tries the two footer names in turn and takes the first path that exists.
        for (const char* footer : {"/footer/sortButton", "/footerBG/sortButton"})
            if (tryFind(screen + footer))
                return screen + footer;
        return screen + "/sortButton";
    }
    // A point of the screen that no button of the popup or of the screen covers.
    void touchOutside() { tapAt(100, 900); }
};

// Expected sets for a stored 0: with no choice in a group, all its buttons are lit, not dark.
const std::set<int> kAllAttributes { 1, 2, 3, 4, 5 };
const std::set<int> kAllKeys { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };

// One run of the popup: the stored choice, the touches in order, and the state they leave. The two
// sets of lit buttons are compared just while the popup is open, so cases that end closed leave
// them empty.
struct ToggleCase {
    const char* name;
    int attribute, sortId;           // stored when it opens
    std::vector<std::string> touches; // button names, "outside" for a touch beside them
    // Whether the popup is gone after the last touch.
    bool closed;
    int savedAttribute, savedSortId;
    std::set<int> brightAttributes, brightKeys; // while open
};

// Lets GoogleTest print the case name in a failure message in place of the raw bytes of the
// struct.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class SortPopupToggles : public SortPopup, public ::testing::WithParamInterface<ToggleCase> {};

// Plays the touches of a case, then checks the saved values, and after that either the rebuilt
// list or the buttons of the popup that is still open.
TEST_P(SortPopupToggles, TouchesAndWhatTheyLeave)
{
    const ToggleCase& c = GetParam();
    SortLayer* popup = openPopup(c.attribute, c.sortId);
    ASSERT_NE(popup, nullptr) << dumpTree();
    EXPECT_EQ(popup->mCallerName, "BuildupLayer");
    // Taken with the popup already open, as the reference for cases in which the screen's list
    // must stay as it is.
    const std::string before = listOf(kScreen);
    for (const std::string& touch : c.touches) {
        if (touch == "outside")
            touchOutside();
        else
            ASSERT_TRUE(tap(std::string(kPopup) + "/touchCatcher/panel/" + touch)) << touch;
        // One frame after each touch lets the popup's closing and the rebuild take effect before
        // the next touch or check.
        frames(1);
    }
    EXPECT_EQ(tryFind(kPopup) == nullptr, c.closed) << dumpTree();
    EXPECT_EQ(UD::loadInt("SortAttribute"), c.savedAttribute);
    EXPECT_EQ(UD::loadInt("SortID"), c.savedSortId);
    if (c.closed) {
        // The screen's list follows the saved choice.
        std::string expected;
        // The expected order is computed after the touches, from the records sorted by what is now
        // saved, so a case needs no list of its own.
        for (const auto& record : Common::getInstance()->getSortedUserCharaRecords())
            expected += (expected.empty() ? "" : " ") + std::to_string(record.at("id"));
        EXPECT_EQ(listOf(kScreen), expected);
        // The popup no longer exists here, so its buttons cannot be read.
        return;
    }
    // Holds also for cases that changed a toggle: without closing, neither the saved values nor
    // the list move.
    EXPECT_EQ(listOf(kScreen), before) << "nothing is rebuilt while the popup stays";
    EXPECT_EQ(bright("attribute", 5), c.brightAttributes);
    EXPECT_EQ(bright("sort", 10), c.brightKeys);
}

// Choosing a new key saves and closes at once, while an attribute or a cleared key waits for a
// touch outside. From 0 and 7, touching sort7 lights all ten keys but leaves 7 saved; from 1 and
// 7, a touch outside after it saves 0. Stored numbers beyond the buttons, 9 and 12, match none, so
// both groups open dark and the numbers stay until a choice replaces them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortPopupToggles,
    ::testing::Values(
        ToggleCase { "AllBrightWithoutAChoice", 0, 0, {}, false, 0, 0, kAllAttributes, kAllKeys },
        ToggleCase { "StoredChoiceAloneBright", 2, 7, {}, false, 2, 7, { 2 }, { 7 } },
        ToggleCase { "AKeySavesAtOnce", 0, 0, { "sort4" }, true, 0, 4, {}, {} },
        ToggleCase { "AnAttributeThenATouchOutside", 0, 5, { "attribute3", "outside" }, true, 3, 5, {}, {} },
        ToggleCase { "TheChosenKeyAgainClearsAndStays", 0, 7, { "sort7" }, false, 0, 7, kAllAttributes, kAllKeys },
        ToggleCase { "AClearedKeyIsSavedByATouchOutside", 1, 7, { "sort7", "outside" }, true, 1, 0, {}, {} },
        ToggleCase { "ADarkAttributeTakesTheChoice", 1, 0, { "attribute5" }, false, 1, 0, { 5 }, kAllKeys },
        ToggleCase { "TheChosenAttributeAgainClears", 4, 3, { "attribute4" }, false, 4, 3, kAllAttributes, { 3 } },
        ToggleCase { "ADarkKeyMovesTheChoice", 0, 2, { "sort6" }, true, 0, 6, {}, {} },
        ToggleCase { "OutOfRangeOpensDark", 9, 12, {}, false, 9, 12, {}, {} },
        ToggleCase { "OutOfRangeThenAChoice", 9, 12, { "attribute2", "sort3" }, true, 2, 3, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// One growth screen that opens the popup: its caller word, how to make it, and the list it must
// show after the new key.
struct CallerCase {
    // Serves both as the word the popup carries and as the class name in the screen's path, so the
    // two must be equal.
    const char* word;
    std::function<engine::Node*()> make;
    const char* expectedList; // after "SortID" 1, id descending
};

void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.word; }

class SortPopupCallers : public SortPopup, public ::testing::WithParamInterface<CallerCase> {};

// Starts from key 2 and picks key 1, so the tap is a real change that saves, closes the popup and
// rebuilds the list of the screen beneath it.
TEST_P(SortPopupCallers, EachScreenHasItsListRebuilt)
{
    const CallerCase& c = GetParam();
    UD::saveInt("SortID", 2);
    openScreen(c.make);
    const std::string screen = std::string(c.word) + "[0]";
    ASSERT_TRUE(tap(sortButton(screen)));
    auto* popup = dynamic_cast<SortLayer*>(tryFind(screen + "/SortLayer[0]"));
    ASSERT_NE(popup, nullptr) << dumpTree();
    // The rebuild depends on this word, so it is checked before the key is touched.
    EXPECT_EQ(popup->mCallerName, c.word);
    shot("popup");
    ASSERT_TRUE(tap(screen + "/SortLayer[0]/touchCatcher/panel/sort1"));
    frames(1);
    EXPECT_EQ(tryFind(screen + "/SortLayer[0]"), nullptr);
    EXPECT_EQ(UD::loadInt("SortID"), 1);
    EXPECT_EQ(listOf(screen), c.expectedList);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SortPopupCallers,
    ::testing::Values(CallerCase { "BuildupLayer", [] { return BuildupLayer::create(); }, "4 3 2 1" },
                      CallerCase { "SynthesisLayer", [] { return SynthesisLayer::create(0); }, "4 3 2 1" },
                      // The evolution list holds the base's other copies: three more of kind 1.
                      CallerCase { "EvolutionLayer", [] {
                                      // The seed used ids 1 to 4, so these copies get 5, 6 and 7.
                                      // They must be in the table before the screen is created
                                      // below, which reads its list from there.
                                      for (int i = 0; i < 3; ++i)
                                          WXSqlite::getInstance()->insertData("user_character", "chara_id", "1");
                                      // Id 1 is the base and is missing from its own list, hence
                                      // "7 6 5" without a 1.
                                      return EvolutionLayer::create(1);
                                  }, "7 6 5" },
                      // The sale list keeps the characters outside the party.
                      CallerCase { "SaleLayer", [] { return SaleLayer::create(); }, "3 2 1" }),
    [](const auto& info) { return std::string(info.param.word); });

// Both words are given to a popup on the buildup screen. The choice is saved and the popup closes,
// but no list is rebuilt, because the word names no screen or one that the parent is not.
TEST_F(SortPopup, AWordThatNamesNoScreenOrAnotherOneOnlySaves)
{
    for (const char* word : { "Nope", "SaleLayer" }) {
        UD::saveInt("SortID", 2);
        openScreen([] { return BuildupLayer::create(); });
        const std::string before = listOf(kScreen);
        // Added by hand, since the screen's own button would pass the matching word.
        find(kScreen)->addChild(SortLayer::create(word), 2);
        frames(1);
        clearLog();
        ASSERT_TRUE(tap(std::string(kPopup) + "/touchCatcher/panel/sort1")) << word;
        frames(1);
        EXPECT_EQ(tryFind(kPopup), nullptr) << word;
        EXPECT_EQ(UD::loadInt("SortID"), 1) << word;
        // The list keeps its old order although key 1 is now saved, which shows that saving and
        // rebuilding are separate steps.
        EXPECT_EQ(listOf(kScreen), before) << word;
        // Checks both directions: "SaleLayer" must log the mismatch with its parent, and "Nope"
        // must not.
        EXPECT_EQ(logContains("the parent is no SaleLayer"), std::string(word) == "SaleLayer");
    }
}

// With attribute 3 stored, its button is lit and attribute 1 is dark, so one popup shows both
// states for comparison.
TEST_F(SortPopup, ADarkButtonShowsItsPictureDarkened)
{
    openPopup(3, 9);
    advance(0.1);
    const std::string panel = std::string(kPopup) + "/touchCatcher/panel/";
    shot("dark-and-bright");
    auto* dark = dynamic_cast<engine::ui::Button*>(find(panel + "attribute1"));
    auto* lit = dynamic_cast<engine::ui::Button*>(find(panel + "attribute3"));
    ASSERT_TRUE(dark && lit);
    EXPECT_TRUE(dark->isDarkened());
    EXPECT_FALSE(lit->isDarkened());
    // The dark one is its picture at 110 of 255 (as under a black layer of 145), the bright one
    // its picture as it is; read on the picture's plain ground, beside its word.
    EXPECT_TRUE(showsOwnPicture(panel + "attribute1/Sprite[0]", 0.1f, 0.5f, 145));
    EXPECT_TRUE(showsOwnPicture(panel + "attribute3/Sprite[0]", 0.1f, 0.5f));
}

} // namespace
