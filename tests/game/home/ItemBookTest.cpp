// The item book: the grid by rows of four, the owned count, owned and missing items in the
// detail frame with where they drop, ids outside the table, and the ways in and out.
#include "game/home/ExtrasScenario.h"

#include "home/HelpLayer.h"
#include "home/ItemBookLayer.h"
#include "home/Stage.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// Opens the item book in a running scene and checks it from outside, through node paths, label
// texts, child counts and the log. Three of the tests put the layer alone into a bare scene with
// open(), where book() is its path; the last one reaches it by a tap in the stage list, so its
// paths start at Stage[0]. The book draws on the item rows in the database and on the item_master
// table, so a test that needs its own puts them in before the book opens.
class ItemBook : public ExtrasScenario {
protected:
    void open(int itemId)
    {
        show([itemId] {
            auto* scene = engine::Scene::create();
            scene->addChild(ItemBookLayer::create(itemId));
            return scene;
        });
    }
    static std::string book() { return "ItemBookLayer[0]"; }
    engine::ui::ListView* grid() const { return dynamic_cast<engine::ui::ListView*>(find(book() + "/itemGrid")); }
    std::string frame(const std::string& child) const { return book() + "/frameItem/" + child; }
    // A failed insert ends only this helper, not the test that called it: an ASSERT returns from
    // the function it stands in.
    static void own(int itemId)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("item", "id, level", std::to_string(itemId) + ", 1"));
    }
    // An "item_master" row: id, name, description, the stage columns and the pictures.
    static std::string item(int id, int stage = 0, const std::string& special = "0")
    {
        const std::string n = std::to_string(id);
        // The normal stage is the 10th column and the special stages the 12th, where 0 stands for
        // none. The picture number in the 15th runs from 1 to 6 and starts over: id 6 gives 6, id
        // 7 gives 1, id 9 gives 3.
        return n + ",item" + n + ",about" + n + ",0,0,0,0,0,0," + std::to_string(stage) + ",0," + special + ",0,0,"
            + std::to_string((id - 1) % 6 + 1) + ",1";
    }
};

TEST_F(ItemBook, TheGridFillsRowsOfFourAndTheHeaderCountsTheOwned)
{
    struct Case {
        int items;
        std::vector<std::size_t> cells;
    };
    // 9 items leave a last row with one button, 8 end on a full row with no empty one after it,
    // and 0 give no row at all.
    const Case cases[] = {{9, {4, 4, 1}}, {8, {4, 4}}, {0, {}}};
    own(2);
    own(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.items << " items");
        std::vector<std::string> rows;
        for (int id = 1; id <= c.items; ++id)
            rows.push_back(item(id));
        writeCsv("item_master", rows);
        open(0);
        ASSERT_EQ(grid()->getItems().size(), c.cells.size());
        for (std::size_t r = 0; r < c.cells.size(); ++r) {
            std::size_t buttons = 0;
            for (engine::Node* child : grid()->getItem(r)->getChildren())
                buttons += dynamic_cast<engine::ui::Button*>(child) != nullptr;
            EXPECT_EQ(buttons, c.cells[r]) << "row " << r;
        }
        // The first number does not depend on the table: with no items in it the text is still
        // 2/0, because the two owned rows stay in the database for all cases.
        EXPECT_EQ(labelText(book() + "/headerBG/count"), std::string("2/") + std::to_string(c.items));
        EXPECT_EQ(find(book() + "/frameItem")->getChildrenCount(), 0u) << "item 0: an empty frame";
    }
}

TEST_F(ItemBook, TheFrameShowsTheItemAndWhereItDrops)
{
    writeCsv("item_master", {item(1, 2), item(2, 0, "1"), item(3, 2, "1"), item(4), item(5, 99, "77")});
    own(3);
    struct Case {
        int id;
        const char* title;
        const char* place;
        bool owned;
    };
    const Case cases[] = {
        {1, "？？？", "風の丘", false},             // a normal stage
        {2, "？？？", "コインの洞窟", false},       // a special stage
        {3, "item3", "風の丘, コインの洞窟", true}, // both, in that order
        {4, "？？？", "", false},                   // nowhere
        {5, "？？？", "", false},                   // stages without master rows
    };
    clearLog();
    open(0);
    auto* bookLayer = static_cast<ItemBookLayer*>(find(book()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        bookLayer->setFrameItem(c.id);
        EXPECT_EQ(labelText(frame("title")), c.title);
        EXPECT_EQ(labelText(frame("place")), c.place);
        EXPECT_EQ(labelText(frame("description")), "about" + std::to_string(c.id)) << "shown owned or not";
        auto* picture = dynamic_cast<engine::Sprite*>(find(frame("picture")));
        EXPECT_EQ(picture->getColor(), c.owned ? engine::Color3B(255, 255, 255) : engine::Color3B(0, 0, 0));
    }
    // Item 5 names stage 99 and special stage 77. clearLog() above keeps earlier lines from
    // satisfying this check.
    EXPECT_TRUE(logContains("no stage_master row for stage 99"));

    // Outside the table: an empty frame.
    for (int id : {6, -1}) {
        // With five items in the table, 6 is the first id past the end. The frame still holds item
        // 5 at this point, so a count of 0 shows that the old content is removed too.
        bookLayer->setFrameItem(id);
        EXPECT_EQ(find(book() + "/frameItem")->getChildrenCount(), 0u) << id;
    }
}

TEST_F(ItemBook, AGridTapReplacesTheOneFrame)
{
    own(1);
    open(0);
    ASSERT_TRUE(tap(itemPath(book() + "/itemGrid", 0) + "/item0"));
    EXPECT_EQ(labelText(frame("title")), "勇者の剣");
    ASSERT_TRUE(tap(itemPath(book() + "/itemGrid", 0) + "/item1"));
    ASSERT_TRUE(tap(itemPath(book() + "/itemGrid", 0) + "/item1")) << "the same item again";
    std::size_t frames = 0;
    for (engine::Node* child : find(book())->getChildren())
        frames += child->getName() == "frameItem";
    EXPECT_EQ(frames, 1u);
    // The second item is not owned, so the hidden title also proves that the frame moved on from
    // the first.
    EXPECT_EQ(labelText(frame("title")), "？？？");
    EXPECT_EQ(labelText(frame("place")), "霧の湖, 経験の塔");
    shot("item-book");
}

TEST_F(ItemBook, TheStageListOpensItOnTheItemAndItClosesItself)
{
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("stage_normal", "id, progress", "2, 0"));
    Common::getInstance()->mStageType = 1;
    show([] { return Stage::createScene(); });
    // Stage 2 (newest, first row) drops item 1.
    ASSERT_TRUE(tap(itemPath("Stage[0]/#106", 0) + "/drop0"));
    auto books = findAll("ItemBookLayer");
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->getParent(), find("Stage[0]"));
    EXPECT_EQ(books[0]->getLocalZOrder(), 0);
    // No tap on the grid came before this: the id from the drop icon has already filled the frame.
    // Item 1 is not owned here, hence the hidden title.
    EXPECT_EQ(labelText("Stage[0]/ItemBookLayer[0]/frameItem/title"), "？？？");
    shot("item-book-over-the-stages");

    ASSERT_TRUE(tap("Stage[0]/ItemBookLayer[0]/footer/helpButton"));
    auto help = findAll("HelpLayer");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(static_cast<HelpLayer*>(help[0])->getPage(), 14);
    EXPECT_EQ(help[0]->getParent(), books[0]);
    EXPECT_EQ(help[0]->getLocalZOrder(), ItemBookLayer::OVERLAY_Z);
    help[0]->removeFromParent();
    frames(1);
    ASSERT_TRUE(tap("Stage[0]/ItemBookLayer[0]/footer/backButton"));
    EXPECT_TRUE(findAll("ItemBookLayer").empty());
}

} // namespace
