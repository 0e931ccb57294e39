// The character book: the grid by rows of four, registered kinds and silhouettes, the one
// detail panel with its stars and rating bars, and the book's count.
#include "game/home/ExtrasScenario.h"

#include "home/BookLayer.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// Seeds the chara_master table and the character_book rows, opens the book in a scene of its own,
// and reads the grid, header and detail panel back through node paths. The table decides which
// cells exist, and the recorded ids decide which of them react to a press. Both must be written
// before open, and a test that changes the table opens the book again. The paths below build on
// each other, so a renamed node needs a change in one place only.
const std::string kBook = "BookLayer[0]";
const std::string kCover = kBook + "/cover";
const std::string kGrid = kCover + "/charaGrid";
const std::string kPanel = kCover + "/frameMoreDetail";

class CharacterBook : public ExtrasScenario {
protected:
    void open()
    {
        show([] {
            auto* scene = engine::Scene::create();
            scene->addChild(BookLayer::create());
            return scene;
        });
    }
    engine::ui::ListView* grid() const { return dynamic_cast<engine::ui::ListView*>(find(kGrid)); }
    // Cells count from 0, row by row: cell(5) is named chara5 and lies in list item 5 / 4 = 1. The
    // book must be open already, since itemPath looks the row up in the running scene.
    std::string cell(int n) const { return itemPath(kGrid, n / 4) + "/chara" + std::to_string(n); }
    // A failed ASSERT here leaves only this helper; the calling test goes on with the failure
    // noted.
    static void record(int kind)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_book", "id", std::to_string(kind)));
    }
    // A "chara_master" row: id, name, icon, animation, attribute, rarity and the four ratings.
    static std::string kind(int id, int icon, int attribute, int rarity, const std::string& ratings = "5,5,5,5")
    {
        // The id also fills the animation column, so kind(3, 999, 0, 1) gives
        // "3,kind3,about,999,3,0,1,5,5,5,5".
        const std::string n = std::to_string(id);
        return n + ",kind" + n + ",about," + std::to_string(icon) + "," + n + "," + std::to_string(attribute) + ","
            + std::to_string(rarity) + "," + ratings;
    }
    // Counts by name among the cover's direct children, because a lookup by path gives one node
    // and would not reveal a second panel.
    std::size_t panels() const
    {
        std::size_t count = 0;
        for (engine::Node* child : find(kCover)->getChildren())
            count += child->getName() == "frameMoreDetail";
        return count;
    }
};

TEST_F(CharacterBook, TheGridFillsRowsOfFourAndTheHeaderCountsTheRegistered)
{
    std::vector<std::string> thirteen;
    for (int id = 1; id <= 13; ++id)
        thirteen.push_back(kind(id, id, id % 6, 3));
    struct Case {
        std::vector<std::string> rows;
        std::size_t gridRows;
        const char* count;
    };
    // Thirteen kinds need four rows, 4 + 4 + 4 + 1. With an empty table the header still says 2
    // before the slash, so that number comes from the recorded ids and the other from the table.
    const Case cases[] = {{thirteen, 4, "2/13"}, {{}, 0, "2/0"}};
    record(2);
    record(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        writeCsv("chara_master", c.rows);
        open();
        EXPECT_EQ(grid()->getItems().size(), c.gridRows);
        EXPECT_EQ(labelText(kBook + "/headerBG/count"), c.count);
        EXPECT_EQ(find(kPanel)->getChildrenCount(), 0u) << "the panel starts empty";
    }
    // The loop ended on the empty table, so the thirteen kinds are written again before the last
    // row, index 3, is looked at.
    writeCsv("chara_master", thirteen);
    open();
    EXPECT_EQ(grid()->getItem(3)->getChildrenCount(), 1u) << "the last row holds the thirteenth";
}

TEST_F(CharacterBook, RegisteredKindsShowThemselvesAndSilhouettesStayDark)
{
    // Kind 1: registered (and sold: no user_character row); 2: never met; 3: attribute 0 and
    // an icon the tree lacks.
    writeCsv("chara_master", {kind(1, 1, 2, 4), kind(2, 2, 3, 5), kind(3, 999, 0, 1)});
    record(1);
    record(3);
    // Emptied before opening, so that the missing-icon message found below can only come from this
    // book.
    clearLog();
    open();
    struct Case {
        int n;
        bool registered;
        const char* name;
        bool icon;
        bool attribute;
    };
    // n is the cell index, one below the kind's id. The unregistered kind 2 hides its name but
    // keeps its number, icon and attribute; kind 3 is registered and still lacks an icon (999) and
    // an attribute (0).
    const Case cases[] = {{0, true, "kind1", true, true}, {1, false, "???", true, true}, {2, true, "kind3", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        auto* button = dynamic_cast<engine::ui::Button*>(find(cell(c.n)));
        EXPECT_EQ(button->isEnabled(), c.registered);
        EXPECT_TRUE(button->isBright()) << "a silhouette is not greyed";
        EXPECT_EQ(labelText(cell(c.n) + "/name"), c.name);
        EXPECT_EQ(labelText(cell(c.n) + "/number"), "No." + std::to_string(c.n + 1));
        EXPECT_EQ(tryFind(cell(c.n) + "/attribute") != nullptr, c.attribute);
        auto* icon = dynamic_cast<engine::Sprite*>(tryFind(cell(c.n) + "/icon"));
        ASSERT_EQ(icon != nullptr, c.icon);
        if (icon) {
            // A silhouette is the same sprite tinted black; white leaves the picture's colours as
            // they are.
            EXPECT_EQ(icon->getColor(), c.registered ? engine::Color3B(255, 255, 255) : engine::Color3B(0, 0, 0));
        }
    }
    EXPECT_TRUE(logContains("character book: no icon chara/999.png"));

    // A silhouette does nothing, silently.
    forgetSounds();
    ASSERT_TRUE(tap(cell(1)));
    EXPECT_EQ(find(kPanel)->getChildrenCount(), 0u);
    EXPECT_FALSE(heard("se_touch"));
}

TEST_F(CharacterBook, OnePanelAtATimeWithItsStarsAndBars)
{
    writeCsv("chara_master", {kind(1, 1, 2, 4, "10,0,3,7"), kind(2, 2, 0, 6, "1,2,3,4")});
    record(1);
    record(2);
    open();
    ASSERT_TRUE(tap(cell(0)));
    EXPECT_EQ(labelText(kPanel + "/name"), "kind1");
    EXPECT_EQ(labelText(kPanel + "/number"), "No.1");
    EXPECT_NE(tryFind(kPanel + "/attribute"), nullptr);
    // Six star sprites are there whatever the rarity. With rarity 4, stars 1 to 4 keep their
    // colours and 5 and 6 take the dark tint.
    for (int star = 1; star <= 6; ++star) {
        auto* sprite = dynamic_cast<engine::Sprite*>(find(kPanel + "/star" + std::to_string(star)));
        EXPECT_EQ(sprite->getColor(), star <= 4 ? engine::Color3B(255, 255, 255) : engine::Color3B(60, 27, 2)) << star;
    }
    // A rating is shown as tenths of the bar: 10, 0, 3 and 7 become 100, 0, 30 and 70 percent.
    const float filled[] = {100, 0, 30, 70};
    for (int k = 0; k < 4; ++k) {
        auto* bar = dynamic_cast<engine::ProgressTimer*>(find(kPanel + "/rating" + std::to_string(k) + "/bar"));
        EXPECT_FLOAT_EQ(bar->getPercentage(), filled[k]) << k;
    }
    EXPECT_NE(find(kPanel + "/figure")->getDumpDetail().find("chara1/stay"), std::string::npos);
    shot("character-book");

    // Pressed while the first kind's panel is still filled, to show that its content is replaced
    // and no second panel is added.
    ASSERT_TRUE(tap(cell(1)));
    EXPECT_EQ(panels(), 1u);
    EXPECT_EQ(labelText(kPanel + "/name"), "kind2");
    EXPECT_EQ(tryFind(kPanel + "/attribute"), nullptr) << "attribute 0";

    // The kind's skill list opens above the book, on the book's parent.
    ASSERT_TRUE(tap(kPanel + "/skillButton"));
    auto lists = findAll("SkillListLayer");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->getParent(), find(kBook)->getParent());
    EXPECT_EQ(lists[0]->getLocalZOrder(), BookLayer::OVERLAY_Z);
    // The list lies above the book, so it is taken away before the back button is pressed.
    lists[0]->removeFromParent();
    frames(1);

    ASSERT_TRUE(tap(kCover + "/footer/backButton"));
    EXPECT_TRUE(findAll("BookLayer").empty());
}

} // namespace
