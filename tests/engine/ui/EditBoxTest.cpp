// ui::EditBox: a tap starts editing, typed text reaches the delegate, the return key ends it;
// ui::ListView lays its items out from the top and scrolls inside its box.
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using ui::EditBox;
using Phase = Touch::Phase;

namespace {

// The tests send touches straight to the event dispatcher against a scene that the director never
// runs. The recorder turns each delegate callback into a string, so a single comparison checks
// both the order of the calls and the text they carried. Which box is being edited is shared by
// all boxes through a static getter, so a tap, a second box or a scene exit can change it. The
// fixture also serves the list view test through an alias.
class Recorder : public ui::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox* box) override { calls.push_back("ended:" + box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    std::vector<std::string> calls;
};

class WidgetSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testpng::writePng(mDir.file("box.png"), 70, 25);
        mScene = Scene::create();
        // The fixture keeps a reference of its own, since the scene is not handed to the director;
        // the release in TearDown pairs with it.
        mScene->retain();
    }
    void TearDown() override
    {
        // The dispatcher is reached through the director's singleton, so listeners left in it
        // would outlive this test and see the touches of the next one.
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
        mScene->release();
        AutoreleasePool::getInstance().clear();
    }
    void touch(Phase phase, float x, float y)
    {
        // The touch id is fixed, so BEGAN, MOVED and ENDED read as one finger's path.
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, Vec2(x, y), mScene);
    }
    void tap(float x, float y)
    {
        touch(Phase::BEGAN, x, y);
        touch(Phase::ENDED, x, y);
    }

    testsupport::TempDir mDir{"editbox"};
    Scene* mScene = nullptr;
};

using EditBoxTest = WidgetSceneTest;

TEST_F(EditBoxTest, ATapEditsUntilTheReturnKey)
{
    Recorder delegate;
    EditBox* box = EditBox::create(Size(140, 50), mDir.file("box.png"));
    ASSERT_NE(box, nullptr);
    box->setPosition(320, 500); // box (250, 475) .. (390, 525)
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    box->setText("old");
    // Attached after setText, so no call about "old" can reach the recorder and its list starts
    // with the tap.
    box->setDelegate(&delegate);
    mScene->addChild(box);

    box->insertText("ignored"); // not editing yet
    // This point lies left of and below the box, so the tap must not start editing.
    tap(100, 100);
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    tap(320, 500);
    ASSERT_EQ(EditBox::getEditing(), box);
    box->insertText("ab");
    box->insertText("あ");
    box->deleteBackward(); // the whole three-byte character
    // A line break inside the text acts as the return key: "c" is added, editing ends, and what
    // follows the break is dropped.
    box->insertText("c\nnot typed");
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_EQ(box->getText(), "oldabc");
    EXPECT_EQ(box->getTextLabel()->getString(), "oldabc");
    // Each change reports the whole text, not just the typed part, and "ended" comes before
    // "return".
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "changed:oldab", "changed:oldabあ",
                                                         "changed:oldab", "changed:oldabc", "ended:oldabc",
                                                         "return"}));
}

TEST_F(EditBoxTest, OneBoxEditsAtATimeAndLeavingTheStageEndsItQuietly)
{
    Recorder first;
    Recorder second;
    EditBox* a = EditBox::create(Size(100, 40), "");
    EditBox* b = EditBox::create(Size(100, 40), "");
    a->setDelegate(&first);
    b->setDelegate(&second);
    mScene->addChild(a);
    mScene->addChild(b);
    a->openKeyboard();
    // Opening the second box ends the first, whose delegate hears "ended:" with an empty text.
    b->openKeyboard();
    EXPECT_EQ(EditBox::getEditing(), b);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"began", "ended:"}));
    // Entered and left by hand, because no director runs this scene. The exit clears the edited
    // box, yet its delegate gets no "ended" call.
    mScene->onEnter();
    mScene->onExit();
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"began"}));
}

using ListViewTest = WidgetSceneTest;

TEST_F(ListViewTest, ItemsStackFromTheTopAndScrollInsideTheBox)
{
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(300, 200));
    list->setItemsMargin(20);
    list->setGravity(ui::ListView::Gravity::CENTER_HORIZONTAL);
    list->setPosition(10, 100);
    mScene->addChild(list);
    std::vector<ui::Layout*> rows;
    for (int i = 0; i < 3; ++i) {
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(Size(200, 91));
        row->setBackGroundImage(mDir.file("box.png"));
        list->pushBackCustomItem(row);
        rows.push_back(row);
    }
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(rows[0]->getBackGroundImageFile(), mDir.file("box.png"));
    // 3 x 91 + 2 x 20 = 313 points of items in a box of 200: the first at the top.
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 113);
    // Rows are 91 high, so (0, 91) is a row's top left corner in its own space.
    auto top = [&](ui::Layout* row) { return row->convertToWorldSpace(Vec2(0, 91)); };
    // The box stands at y 100 and is 200 high, so its top edge is at 300.
    EXPECT_FLOAT_EQ(top(rows[0]).y, 300);
    // A row of 200 in a box of 300 leaves 50 on each side; with the box at x 10 that gives 60.
    EXPECT_FLOAT_EQ(top(rows[0]).x, 60);
    // One row and one margin further down: 91 + 20 = 111.
    EXPECT_FLOAT_EQ(top(rows[1]).y, 300 - 111);

    // Dragging up by 50 shows 50 points further down; the end stops it.
    touch(Phase::BEGAN, 100, 150);
    touch(Phase::MOVED, 100, 200);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 50);
    // The finger is now 250 above where it began, but the offset stops at its maximum of 113.
    touch(Phase::MOVED, 100, 400);
    touch(Phase::ENDED, 100, 400);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 113);
    // Scrolling lifts the rows by the offset: 300 + 113.
    EXPECT_FLOAT_EQ(top(rows[0]).y, 413);
}

} // namespace
