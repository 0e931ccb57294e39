// The gacha screen on one kind of each group: its tabs (place, state, where they lead), its
// header, the screen path the host heard, the draw button's threshold and the carousel.
#include "game/gacha_shop/GachaScenario.h"

#include "engine/scene/Label.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

#include <string>
#include <vector>

namespace {

using engine::ui::Button;

// Checks what the gacha screen shows and where its controls lead, before a presentation comes into
// play. A table of kinds drives one parameterized test, which compares the footer's tabs with the
// expected list and then presses one of them. Two further tests cover the draw button on both
// sides of its price and the carousel, whose steps build on each other: each starts from the page
// that the step before left showing.
struct Tab {
    std::string name;
    // A fraction of the footer's width, not a coordinate.
    float x;
    // Whether the tab takes touches. A tab that does not must still look normal, which is checked
    // separately.
    bool enabled;
};
struct KindCase {
    int kind;
    std::string screenPath;
    // The name of the header node, ending in BG. The label inside it has the same name without
    // that ending.
    std::string balanceFrame;
    // In drawing order. Where two tabs share a place, the later one lies on top and gets the
    // press.
    std::vector<Tab> tabs;
    int openedByFirstTab; // the kind the first enabled tab opens
};

// GoogleTest finds this by the argument's namespace, so it must stay beside KindCase. Without it a
// failing case would be reported as raw bytes.
void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << "kind " << c.kind;
}

// The scenario already derives from the GoogleTest fixture base, so only the parameter interface
// is added; TestWithParam would bring in that base a second time.
class GachaKinds : public GachaScenario, public ::testing::WithParamInterface<KindCase> { };

TEST_P(GachaKinds, ShowTheirTabsHeaderAndPath)
{
    const KindCase& c = GetParam();
    // Both currencies get the same amount, so the header must read 50 whichever of them the kind
    // shows.
    setBalance(50, 50);
    openKind(c.kind);
    ASSERT_NE(gacha(), nullptr) << dumpTree();
    EXPECT_EQ(gacha()->getKind(), c.kind);
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIScreen|" + c.screenPath + "|||"));
    // Dropping the last two letters turns diamondBG into diamond, giving the path
    // Gacha[0]/headerBG/diamondBG/diamond.
    EXPECT_EQ(
        labelText("Gacha[0]/headerBG/" + c.balanceFrame + "/" + c.balanceFrame.substr(0, c.balanceFrame.size() - 2)),
        "50");

    engine::Node* footer = find("Gacha[0]/footer");
    ASSERT_NE(footer, nullptr);
    std::vector<std::string> shown;
    // rfind with position 0 matches only at the beginning, so this picks the tabs and passes over
    // other footer children such as the back button.
    for (engine::Node* child : footer->getChildren())
        if (child->getName().rfind("btn_gacha", 0) == 0)
            shown.push_back(child->getName());
    std::vector<std::string> expected;
    for (const Tab& tab : c.tabs)
        expected.push_back(tab.name);
    // Comparing whole lists also catches a tab too many or one drawn in the wrong order, which
    // looking up the expected names alone would miss.
    EXPECT_EQ(shown, expected) << "the tabs, in the order they are drawn";
    for (const Tab& tab : c.tabs) {
        auto* button = dynamic_cast<Button*>(find("Gacha[0]/footer/" + tab.name));
        ASSERT_NE(button, nullptr) << tab.name;
        EXPECT_FLOAT_EQ(button->getPositionX(), footer->getContentSize().width * tab.x) << tab.name;
        EXPECT_EQ(button->isEnabled(), tab.enabled) << tab.name;
        EXPECT_TRUE(button->isBright()) << tab.name << " keeps its normal look";
    }
    advance(0.2);
    shot("kind-" + std::to_string(c.kind));

    // The tab a player can press at 0.44 leads to its kind at once, and the music goes on.
    const std::string bgm = UD::loadString("CurrentBGM");
    engine::Audio::getInstance()->clearRecords();
    // Takes the last tab if it sits at 0.44, otherwise the first. Kind 1 gives btn_gachaeleven,
    // the first; kind 6 gives btn_gachaeleven, the last; kind 11 gives btn_gachasp, which covers
    // the disabled tab. The exact comparison works because both sides come from the same literal.
    const std::string left = c.tabs.back().x == 0.44f ? c.tabs.back().name : c.tabs.front().name;
    ASSERT_TRUE(tap("Gacha[0]/footer/" + left));
    frames(2);
    ASSERT_NE(gacha(), nullptr);
    EXPECT_EQ(gacha()->getKind(), c.openedByFirstTab);
    EXPECT_EQ(UD::loadString("CurrentBGM"), bgm);
    for (const auto& record : engine::Audio::getInstance()->getRecords())
        EXPECT_NE(record.operation, "playMusic") << "no restart of " << record.path;
}

INSTANTIATE_TEST_SUITE_P(OneOfEachGroup, GachaKinds,
    ::testing::Values(KindCase { 1, "/gacha/", "diamondBG",
                          { { "btn_gachaeleven", 0.44f, true }, { "btn_gachasp", 0.74f, true } }, 2 },
        KindCase {
            2, "/gachaeleven/", "diamondBG", { { "btn_gachanomal", 0.44f, true }, { "btn_gachasp", 0.74f, true } }, 1 },
        KindCase {
            3, "/spgacha/", "crystalBG", { { "btn_gachanomal", 0.44f, true }, { "btn_gachaeleven", 0.74f, true } }, 1 },
        KindCase {
            6, "/gacha3/", "diamondBG", { { "btn_gachanomal", 0.74f, true }, { "btn_gachaeleven", 0.44f, true } }, 11 },
        // The special tab over the disabled eleven tab takes the press.
        KindCase { 11, "/gacha3_eleven/", "diamondBG",
            { { "btn_gachanomal", 0.74f, true }, { "btn_gachaeleven", 0.44f, false }, { "btn_gachasp", 0.44f, true } },
            3 }));

class GachaScreen : public GachaScenario { };

TEST_F(GachaScreen, TheDrawButtonTakesTouchesOnlyWhileTheBalanceCoversThePrice)
{
    struct Case {
        int kind;
        int diamonds;
        int crystals;
        bool enabled;
    };
    // The cases stand in pairs, one below the price and exactly at it: 10 diamonds for kinds 1 and
    // 6, 100 for 2 and 11, 10 crystals for 3. The refused half has 100 of the other currency,
    // which must not help.
    const Case cases[] = {
        { 1, 9, 100, false },
        { 1, 10, 0, true },
        { 6, 9, 100, false },
        { 6, 10, 0, true },
        { 2, 99, 100, false },
        { 2, 100, 0, true },
        { 11, 99, 100, false },
        { 11, 100, 0, true },
        { 3, 100, 9, false },
        { 3, 0, 10, true },
    };
    for (const Case& c : cases) {
        // Sets the balance afresh, as an enabled case before this one has spent it. Opening the
        // kind then replaces the screen together with any presentation left on it.
        setBalance(c.diamonds, c.crystals);
        openKind(c.kind);
        auto* button = dynamic_cast<Button*>(find("Gacha[0]/drawButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled) << "kind " << c.kind << ", " << c.diamonds << "/" << c.crystals;
        engine::Audio::getInstance()->clearRecords();
        // A disabled button is in plain sight; it only takes no touch.
        ASSERT_TRUE(tap("Gacha[0]/drawButton"));
        frames(1);
        EXPECT_EQ(effectCount("se_gacha_on"), c.enabled ? 1 : 0) << "kind " << c.kind;
        // The kind decides which of the two layers appears, so their counts are added: one after
        // an accepted press, none after a refused one.
        EXPECT_EQ(findAll("GachaAnimationLayer").size() + findAll("Gacha11AnimationLayer").size(), c.enabled ? 1u : 0u)
            << "kind " << c.kind;
    }
}

TEST_F(GachaScreen, TheCarouselTurnsEveryThreeSecondsAndWraps)
{
    openKind(1);
    auto* carousel = dynamic_cast<engine::ui::PageView*>(find("Gacha[0]/#107"));
    ASSERT_NE(carousel, nullptr) << dumpTree();
    ASSERT_EQ(carousel->getPageCount(), 3u);
    std::vector<long> seen { carousel->getCurrentPageIndex() };
    // Four turns over three pages pass the end once: 0, 1, 2, then back to 0 and on to 1.
    for (int turn = 0; turn < 4; ++turn) {
        advance(Gacha::CAROUSEL_SECONDS);
        seen.push_back(carousel->getCurrentPageIndex());
    }
    EXPECT_EQ(seen, (std::vector<long> { 0, 1, 2, 0, 1 }));
    advance(0.5);
    shot("carousel");
    // One card per featured character of "gacha_featured", in table order.
    const char* names[] = { "ほむら", "しずく", "このは" };
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Node* card = carousel->getPages()[i]->getChildByName("card");
        ASSERT_NE(card, nullptr) << i;
        auto* name = dynamic_cast<engine::Label*>(card->getChildByName("name"));
        ASSERT_NE(name, nullptr) << i;
        EXPECT_EQ(name->getString(), names[i]);
    }

    // A swipe that starts on the shown card's info button turns the page and opens nothing.
    const long shown = carousel->getCurrentPageIndex();
    ASSERT_EQ(shown, 1);
    engine::Node* pressed = carousel->getPages()[1]->getChildByName("card")->getChildByName("info");
    // The drag needs screen coordinates, so the middle of the button is converted from the
    // button's own space.
    const engine::Vec2 at = pressed->convertToWorldSpace(
        engine::Vec2(pressed->getContentSize().width / 2, pressed->getContentSize().height / 2));
    drag(at.x, at.y, at.x - 300, at.y, 0.3);
    advance(engine::ui::PageView::TURN_SECONDS + 0.1);
    // Moving 300 to the left goes forward by one page, from 1 to 2.
    EXPECT_EQ(carousel->getCurrentPageIndex(), 2);
    EXPECT_TRUE(findAll("SkillListLayer").empty()) << "the press became a swipe";

    // The info button of the card shown opens that character's skill list on the screen.
    carousel->scrollToPage(1);
    advance(engine::ui::PageView::TURN_SECONDS + 0.1);
    ASSERT_EQ(carousel->getCurrentPageIndex(), 1);
    engine::Node* info = carousel->getPages()[1]->getChildByName("card")->getChildByName("info");
    // Each page has a card with an info button, so the path is derived from this very node to
    // press the one on the page shown.
    ASSERT_TRUE(tap(engine::NodePath::pathOf(getRunningScene(), info)));
    frames(1);
    auto lists = findAll("SkillListLayer");
    ASSERT_EQ(lists.size(), 1u) << dumpTree();
    EXPECT_EQ(lists[0]->getParent(), gacha());
}

} // namespace
