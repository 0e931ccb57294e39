/*
 * Sells a character its next level and fills the panel and button that offer it. A press goes
 * through onPress, where a short tap reaches the buying step and a long hold shows the coming
 * gains instead. buy reads the level afresh from the database and returns the new one, which
 * showLevel can then put on the panel. The class keeps no state: the character's data comes in
 * with each call, and the preview lives in an action tag and in the visibility of the labels.
 */
#include "character/LevelUpStep.h"

#include "Animations.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

#include <string>
#include <utility>

using engine::Label;
using engine::Node;
using Statement = WXSqlite::Statement;
using Check = Statement::Check;

namespace {

// Gives null when the child is no Label. The callers here use the result at once, so panel and
// button must already hold a label under each name they ask for.
Label* labelOn(Node* node, const std::string& name)
{
    return dynamic_cast<Label*>(node->getChildByName(name));
}

// Levels count from 1, so 0 can stand for a character that has no row any more; buy turns it away
// with its level < 1 test.
int levelOf(int userCharaId)
{
    auto rows = WXSqlite::getInstance()->selectData("level", "user_character", "id = " + std::to_string(userCharaId));
    return rows.empty() ? 0 : rows[0]["level"];
}

} // namespace

// Both sides are worked out in full and then subtracted, so the gains match the change in the
// stats on the panel. NextLevel decides only which evolution count the later side gets: for a
// character that has never evolved the count is 0 either way, and Raw and WithFactors give the
// same result.
std::array<CharaView::Difference, 4> LevelUpStep::gains(const Character& character, int level, NextLevel next)
{
    const CharaView::Stats shown = CharaView::shownStats(character.levels, level, character.evolutionCount);
    // Has to come before level + 1 is looked up, since there is no next level to compare with at
    // the maximum.
    if (level >= character.maxLevel)
        return {CharaView::statDifference(0), CharaView::statDifference(0), CharaView::speedDifference(0),
                CharaView::statDifference(0)};
    const CharaView::Stats after = CharaView::shownStats(
        character.levels, level + 1, next == NextLevel::WithFactors ? character.evolutionCount : 0);
    return {CharaView::statDifference(after.hp - shown.hp), CharaView::statDifference(after.attack - shown.attack),
            CharaView::speedDifference(after.speed - shown.speed),
            CharaView::statDifference(after.defense - shown.defense)};
}

// The price stands in the row of the level being left, the learned skill in the row of the level
// being reached. Going from level 4 to 5, the coins come from row 3 and the skill from row 4, as
// rows count from 0. The level is read here and not passed in, because the panel may show an older
// one.
int LevelUpStep::buy(const Character& character)
{
    Common* common = Common::getInstance();
    const int level = levelOf(character.id);
    // A character gone, or levelled elsewhere past what its panel was built for, buys nothing.
    if (level < 1 || level >= character.maxLevel) {
        engine::log("LevelUpStep: character %d at level %d has no level to buy", character.id, level);
        return 0;
    }
    const int coins = common->cellInt(character.levels, level - 1, CharaLevel::LevelUpCoin);
    const int diamonds = CharaView::breakthroughPrice(character.breakthroughs, level);
    const std::string id = std::to_string(character.id);

    // The statements stand or fall together. Those marked ChangesRow must hit a row, which is how
    // a level that has moved on or a short wallet stops the purchase; those marked Runs may leave
    // the table as it was.
    std::vector<Statement> statements {
        // Against the level read, so a second tap on the same state cannot buy twice.
        { "UPDATE user_character SET level = level + 1 WHERE id = " + id + " AND level = " + std::to_string(level),
            Check::ChangesRow },
    };
    // Numbers only: the table's texts never go into the statement as they stand.
    const int skill = common->cellInt(character.levels, level, CharaLevel::SkillId);
    // A level without a skill has 0 here and adds no statement. A skill the character already
    // holds keeps its count, since the insert then selects nothing, and that must not stop the
    // level-up.
    if (skill > 0) {
        const std::string skillId = std::to_string(skill);
        const std::string count = std::to_string(common->cellInt(character.levels, level, CharaLevel::SkillCount));
        statements.push_back({ "INSERT INTO character_skill (user_character_id, skill_id, count) SELECT " + id + ", "
                + skillId + ", " + count + " WHERE NOT EXISTS (SELECT 1 FROM character_skill WHERE user_character_id = "
                + id + " AND skill_id = " + skillId + ")",
            Check::Runs });
    }
    statements.push_back({ "UPDATE user_parameter SET coin = coin - " + std::to_string(coins)
            + " WHERE id = 1 AND coin >= " + std::to_string(coins),
        Check::ChangesRow });
    // Sent even when the level costs no diamonds: taking 0 still matches the wallet row, so the
    // check passes and no separate case is needed.
    statements.push_back({ "UPDATE user_parameter SET diamond = diamond - " + std::to_string(diamonds)
            + " WHERE id = 1 AND diamond >= " + std::to_string(diamonds),
        Check::ChangesRow });
    statements.push_back({ "UPDATE mission SET progress = progress + 1 WHERE id = 4", Check::Runs });
    // A wallet short of the price fails its guarded charge and rolls the level back.
    if (!WXSqlite::getInstance()->runInTransaction("user_character", statements))
        return 0;
    return level + 1;
}

// Needs a level of at least 1, because the coin price is read from row level - 1. That is the same
// row buy charges from, so the price shown and the price taken agree as long as the level does.
void LevelUpStep::showLevel(Node* panel, engine::ui::Button* button, const Character& character, int level,
                            NextLevel next)
{
    Common* common = Common::getInstance();
    const bool below = level < character.maxLevel;
    const int cap = CharaView::levelCap(character.breakthroughs, level, character.maxLevel);
    const int diamonds = CharaView::breakthroughPrice(character.breakthroughs, level);
    labelOn(panel, "levelText")->setString(common->formatText(8, {level, std::to_string(cap)}));

    const CharaView::Stats shown = CharaView::shownStats(character.levels, level, character.evolutionCount);
    labelOn(panel, "hpText")->setString(std::to_string(shown.hp));
    labelOn(panel, "attackText")->setString(std::to_string(shown.attack));
    labelOn(panel, "speedText")->setString(common->formatText(9, {shown.speedText}));
    labelOn(panel, "defenseText")->setString(std::to_string(shown.defense));

    const auto differences = gains(character, level, next);
    for (std::size_t i = 0; i < differences.size(); ++i) {
        Label* label = labelOn(panel, std::string(STAT_LABELS[i]) + "Next");
        label->setString(differences[i].text);
        label->setTextColor(differences[i].colour);
    }

    // The maximum is tested first, so a price left in the table cannot bring back a buying picture
    // there. Below it, one diamond or more marks a break-through and 0 an ordinary level-up.
    const std::string picture = !below ? "btn_lvmax.png" : diamonds >= 1 ? "btn_lvbreakthrough.png" : "btn_lvup.png";
    button->loadTextures(picture, picture, "");
    button->setEnabled(below);
    // Follows setEnabled so that the button stays bright even when it is disabled at the maximum;
    // no picture for the disabled state is loaded.
    button->setBright(true);
    Label* diamondPrice = labelOn(button, "diamondPrice");
    diamondPrice->setString(std::to_string(diamonds));
    diamondPrice->setVisible(below && diamonds >= 1);
    Label* coinPrice = labelOn(button, "coinPrice");
    coinPrice->setString(Common::cell(character.levels, level - 1, CharaLevel::LevelUpCoin));
    coinPrice->setVisible(below);
}

// Flips all eight labels together, so one of them is enough to tell which set is showing;
// endPreview relies on that.
void LevelUpStep::showGains(Node* panel, bool shown)
{
    for (const char* name : STAT_LABELS) {
        panel->getChildByName(name)->setVisible(!shown);
        panel->getChildByName(std::string(name) + "Next")->setVisible(shown);
    }
}

// The figure's tag carries the character number that names its animations: tag 7 plays
// "chara7/win". It must be set before this call, and stand depends on it too.
void LevelUpStep::celebrate(Node* panel, ss::Player* figure, std::function<void(ss::Player*)> onWinEnd)
{
    figure->play("chara" + std::to_string(figure->getTag()) + "/win", 1, 0);
    figure->setPlayEndCallback(std::move(onWinEnd));
    engine::Sprite* banner = ArenaWidgets::sprite("txt_lvupfin.png");
    // Starts unseen, so that the caption does not flash up at full strength before its action
    // takes over the opacity.
    banner->setOpacity(0);
    banner->setPosition(figure->getPositionX(), panel->getChildByName("hpText")->getPositionY());
    panel->addChild(banner, 0, "levelUpBanner");
    banner->runAction(Animations::levelUpAction());
}

engine::ui::Button* LevelUpStep::createButton()
{
    auto* button = engine::ui::Button::create("btn_lvup.png", "btn_lvup.png");
    // Without its picture an empty button takes over, so the labels showLevel looks for exist in
    // either case.
    if (!button)
        button = engine::ui::Button::create();
    const engine::Size bs = button->getContentSize();
    // Above the pictures, which a level-up loads anew.
    for (const auto& [name, x] : {std::pair<const char*, float>{"diamondPrice", 0.52f}, {"coinPrice", 0.92f}})
        CharaScreen::addLabel(button, "", 24, engine::Vec2(1, 0.5f), engine::Vec2(bs.width * x, bs.height * 0.5f), name)
            ->setLocalZOrder(1);
    return button;
}

// endPreview runs on every release, also after a short tap, because it must stop the waiting timer
// before the level is bought. Moves of the finger are ignored.
void LevelUpStep::onPress(engine::ui::Widget::TouchEventType type, const std::function<void()>& startPreview,
                          const std::function<bool()>& endPreview, const std::function<void()>& levelUp)
{
    using Type = engine::ui::Widget::TouchEventType;
    if (type == Type::BEGAN)
        startPreview();
    else if (type == Type::CANCELED)
        endPreview();
    else if (type == Type::ENDED && !endPreview())
        levelUp();
}

// The action runs on screen but holds panel as a bare pointer, so panel must live until the delay
// has passed or endPreview has stopped it. Stopping an earlier preview first keeps two timers from
// running side by side.
void LevelUpStep::startPreview(Node* screen, Node* panel)
{
    screen->stopActionByTag(PREVIEW_TAG);
    auto* preview = engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFunc::create([panel] { showGains(panel, true); }), nullptr);
    preview->setTag(PREVIEW_TAG);
    screen->runAction(preview);
}

bool LevelUpStep::endPreview(Node* screen, Node* panel)
{
    // Stops the timer before looking at the labels: a release after 0.4 s finds the stats still
    // showing, returns false and so counts as a tap.
    screen->stopActionByTag(PREVIEW_TAG);
    if (!panel->getChildByName("hpTextNext")->isVisible())
        return false;
    showGains(panel, false);
    return true;
}

// A loop count of 0 repeats without end, unlike the single run that celebrate asks for.
void LevelUpStep::stand(ss::Player* figure)
{
    figure->play("chara" + std::to_string(figure->getTag()) + "/stay", 0, 0);
}
