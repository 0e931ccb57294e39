/*
 * Builds the nodes that show a skill in a window and runs the delayed detail popup. The add
 * functions take the same point `at`, so button, name and uses line up without knowing of each
 * other. `startDetailTimer`, `showDetail` and `stopDetail` keep no state of their own: the pending
 * wait and the open popup are found again on the layer by ACTION_DETAIL and TAG_DETAIL, so a press
 * and its release must pass the same layer.
 */
#include "battle/SkillCells.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"

#include "Common.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

std::string textOf(const SkillCells::Entry& skill, const char* key)
{
    // A missing key gives empty text; the entry is const, so operator[] cannot be used here.
    auto it = skill.find(key);
    return it == skill.end() ? std::string() : it->second;
}

// Text 63 for the self, 64 for one target, 65 for all; other kinds show no word.
std::string targetWord(int kind)
{
    const int text = kind == 0 ? 63 : (kind == 1 || kind == 3) ? 64 : (kind == 2 || kind == 4) ? 65 : 0;
    return text ? Common::getInstance()->getText(text) : "";
}

} // namespace

std::string SkillCells::picture(const char* kind, const std::string& number)
{
    return std::string("skill/icon_") + kind + "_" + number + ".png";
}

ui::Button* SkillCells::addButton(Node* parent, const std::string& category, const std::string& icon, Vec2 at)
{
    auto* button = ui::Button::create(picture("category", category), picture("category", category), "");
    button->setPosition(at);
    parent->addChild(button, 0, "skillButton");
    auto* image = Sprite::create(picture("skill", icon));
    // Centred in the button's own coordinates, so the icon moves with the button.
    image->setPosition(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f);
    button->addChild(image, 0, "skillIcon");
    return button;
}

Label* SkillCells::addName(Node* parent, const Entry& skill, Vec2 at)
{
    auto* name = FightWidgets::label(textOf(skill, "name"), 16, 3);
    // With `at` at y 200 the name sits at 155 and the uses at 245; both have z-order 1, over the
    // button's 0.
    name->setPosition(at.x, at.y - 45);
    parent->addChild(name, 1, "skillName");
    return name;
}

Label* SkillCells::addUses(Node* parent, const Entry& skill, int target, Vec2 at)
{
    auto* common = Common::getInstance();
    const int count = common->stoi(textOf(skill, "count"));
    auto* uses = FightWidgets::label(common->formatText(31, { count }) + targetWord(target), 16, 3);
    uses->setPosition(at.x, at.y + 45);
    if (count < 1)
        uses->setTextColor(Color4B(255, 0, 0, 255));
    parent->addChild(uses, 1, "skillUses");
    return uses;
}

void SkillCells::startDetailTimer(Node* layer, const std::function<void()>& show)
{
    auto* wait = Sequence::create(DelayTime::create(1.0f), CallFunc::create(show), nullptr);
    wait->setTag(ACTION_DETAIL);
    // The old wait is stopped before the new one runs, since both carry the same tag and a later
    // stop could hit the new one.
    layer->stopActionByTag(ACTION_DETAIL);
    layer->runAction(wait);
}

Sprite* SkillCells::showDetail(Node* layer, const Entry& skill, const Table& master)
{
    auto* common = Common::getInstance();
    // Skill ids count from 1: skill 12 is row 11.
    const int row = common->stoi(textOf(skill, "skillID")) - 1;
    const Size visible = Director::getInstance()->getVisibleSize();
    layer->removeChildByTag(TAG_DETAIL);
    auto* frame = Sprite::create("frame_mini1.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.3f);
    layer->addChild(frame, 107, TAG_DETAIL);
    const Size size = frame->getContentSize();
    auto* title = FightWidgets::label(common->formatText(20, { textOf(skill, "name") }), 24, 3);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(size.width * 0.03f, size.height * 0.85f);
    frame->addChild(title, 0, "title");
    auto* category = Sprite::create(picture("category", Common::cell(master, row, SkillMaster::Category)));
    category->setScale(0.8f);
    category->setAnchorPoint(Vec2(0, 0.5f));
    category->setPosition(size.width * 0.04f, size.height * 0.415f);
    frame->addChild(category, 0, "category");
    auto* icon = Sprite::create(picture("skill", Common::cell(master, row, SkillMaster::Icon)));
    // The content size is the unscaled one, which is right for a child: the category's 0.8 scale
    // shrinks icon and offset alike.
    icon->setPosition(category->getContentSize().width * 0.5f, category->getContentSize().height * 0.5f);
    category->addChild(icon);
    auto* description = FightWidgets::label(Common::cell(master, row, SkillMaster::Description), 20, 3);
    description->setMaxLineWidth(450);
    description->setLineHeight(24);
    // Anchored at its top left, the text grows downwards as it wraps at 450.
    description->setAnchorPoint(Vec2(0, 1));
    description->setPosition(size.width * 0.2f, size.height * 0.66f);
    frame->addChild(description, 0, "description");
    return frame;
}

bool SkillCells::stopDetail(Node* layer)
{
    // Both steps are needed: a short press still has its wait pending, a long one has its popup
    // open.
    layer->stopActionByTag(ACTION_DETAIL);
    Node* popup = layer->getChildByTag(TAG_DETAIL);
    if (!popup)
        return false;
    layer->removeChild(popup);
    return true;
}
