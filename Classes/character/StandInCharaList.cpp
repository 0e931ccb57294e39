/*
 * Gives a growth screen a plain line of character ids and a button that opens the sort popup,
 * whose caller word decides which screen's list is rebuilt after a choice.
 */
#include "character/StandInCharaList.h"

#include "Common.h"
#include "Popup.h"
#include "arena/ArenaWidgets.h"
#include "character/SortLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

void StandInCharaList::show(engine::Node* screen, bool outsideOnly)
{
    std::string ids;
    for (const auto& record : Common::getInstance()->getSortedUserCharaRecords()) {
        auto deck = record.find("deck_number");
        // A record without "deck_number" counts as outside the party and stays in the line.
        if (outsideOnly && deck != record.end() && deck->second != 0)
            continue;
        ids += (ids.empty() ? "" : " ") + std::to_string(record.at("id"));
    }
    // Taken off first, so a repeated call leaves one node named "charaList".
    if (engine::Node* old = screen->getChildByName("charaList"))
        old->removeFromParent();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Label* list = Popup::makeLabel(ids, 22);
    list->setPosition(visible.width / 2, visible.height * 0.5f);
    screen->addChild(list, 1, "charaList");
}

void StandInCharaList::addSortButton(engine::Node* screen, const std::string& caller, int z)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The caller word is captured by copy, because the referenced string may be gone by the time
    // of the tap.
    engine::ui::Button* sort = ArenaWidgets::button("btn_sort.png", [screen, caller, z] {
        if (auto* popup = SortLayer::create(caller))
            screen->addChild(popup, z);
    });
    sort->setPosition(engine::Vec2(visible.width / 2, visible.height * 0.3f));
    screen->addChild(sort, 1, "sortButton");
}
