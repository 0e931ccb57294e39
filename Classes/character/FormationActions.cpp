// The formation screen's member buttons, the leader change and the way back.
#include "character/FormationLayer.h"

#include "UD.h"
#include "WXSqlite.h"
#include "arena/Arena.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaMoreDetailLayer.h"
#include "character/CharaScreen.h"
#include "character/EvolutionLayer.h"
#include "character/SwapLayer.h"
#include "character/SynthesisLayer.h"
#include "character/UserCharaSkillListLayer.h"
#include "home/Main.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <string>

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;

// Sets the button level with the name, so nameText must already be on the slot; createMemberSlot()
// adds it just before this call.
void FormationLayer::addEvolutionButton(Layout* slot, int userCharaId, const Common::IntMap& evolution)
{
    const Vec2 at(slot->getContentSize().width * 0.515f, slot->getChildByName("nameText")->getPositionY());
    CharaScreen::addEvolutionButton(slot, evolution, at, [this, userCharaId] {
        // TutorialID is a different setting from the TutorialIDType2 that checkTutorial() reads.
        // At step 15 the guide comes off before the evolution screen opens; at other steps it is
        // left alone.
        if (UD::loadInt("TutorialID") == 15)
            removeChildByTag(GUIDE_TAG);
        // Goes on this layer itself, unlike the screens that openOnParent() places beside it.
        if (auto* evolution = EvolutionLayer::create(userCharaId))
            addChild(evolution, OVERLAY_Z);
    });
}

// The handlers copy the id and not the row, which is a local of createMemberSlot() and gone by the
// time a button is pressed.
void FormationLayer::addMemberButtons(Layout* slot, engine::ui::ListView* list, const Common::IntMap& row)
{
    const int id = row.at("id");
    const bool leads = row.at("leader_flag") != 0;
    Button* skills = ArenaWidgets::button("btn_info1.png", [this, id] { openOnParent(UserCharaSkillListLayer::create(id)); });
    skills->setPosition(place(slot, 0.46f, 0.283f));
    slot->addChild(skills, 0, "skillListButton");
    Button* detail = ArenaWidgets::button("btn_info2.png", [this, id] { openOnParent(CharaMoreDetailLayer::create(id, 0)); });
    detail->setPosition(Vec2(slot->getContentSize().width * 0.78f, skills->getPositionY()));
    slot->addChild(detail, 0, "detailButton");

    // Icon and button share one spot, and just one of them is visible: the icon for the leader,
    // the button for the others. changeLeader() keeps to this and finds both by their names.
    engine::Sprite* icon = ArenaWidgets::sprite("btn_leader_selected.png");
    icon->setPosition(place(slot, 0.21f, 0.112f));
    icon->setVisible(leads);
    slot->addChild(icon, 0, "leaderIcon");
    // Created without a handler, because the handler needs the button's own pointer, which exists
    // only once button() has returned.
    Button* leader = ArenaWidgets::button("btn_leader.png", nullptr);
    leader->addClickEventListener([this, id, list, icon, leader](engine::Ref*) { changeLeader(id, list, icon, leader); });
    leader->setPosition(place(slot, 0.21f, 0.112f));
    leader->setEnabled(!leads);
    leader->setVisible(!leads);
    slot->addChild(leader, 0, "leaderButton");

    // The guide for the current step goes up first, so that openGuided() finds it and can move it
    // onto the new screen. The other way round it would stay on the formation, underneath.
    Button* synthesis = ArenaWidgets::button("btn_gousei.png", [this, id] {
        checkTutorial();
        openGuided(SynthesisLayer::create(id));
    });
    synthesis->setPosition(place(slot, 0.5f, 0.112f));
    slot->addChild(synthesis, 0, "synthesisButton");
    Button* swap = ArenaWidgets::button("btn_irekae.png", [this, id] {
        checkTutorial();
        openSwap(id);
    });
    swap->setPosition(place(slot, 0.79f, 0.112f));
    slot->addChild(swap, 0, "swapButton");
}

void FormationLayer::openSwap(int userCharaId)
{
    openGuided(SwapLayer::create(userCharaId));
}

// Does nothing for a null screen or while the formation has no parent, so the handlers can pass on
// the result of a create() untested.
void FormationLayer::openOnParent(Node* screen)
{
    if (screen && getParent())
        getParent()->addChild(screen, OVERLAY_Z);
}

void FormationLayer::openGuided(Node* screen)
{
    openOnParent(screen);
    // Left on the formation, the guide would lie under the screen it explains, its title and
    // close button hidden. It goes with that screen when the screen closes.
    Node* guide = getChildByTag(GUIDE_TAG);
    // A screen that still has no parent was not opened, so the guide stays on the formation.
    if (!guide || !screen || !screen->getParent())
        return;
    // Between the two calls below the guide belongs to no parent; this reference keeps it alive
    // until the screen has taken it.
    engine::RefPtr<Node> keep(guide);
    removeChild(guide, false);
    screen->addChild(guide, GUIDED_Z, GUIDE_TAG);
}

// Clears the old leader in the table and in the list, then flags the new one. The icon and button
// passed in are those of the tapped slot.
void FormationLayer::changeLeader(int userCharaId, engine::ui::ListView* list, Node* icon, Button* button)
{
    WXSqlite* db = WXSqlite::getInstance();
    auto party = db->selectData("id, chara_id, level, leader_flag", "user_character",
                                "deck_number > 0 ORDER BY deck_number ASC");
    // Every flagged row is cleared, so a party with two leaders ends with one.
    for (auto& row : party) {
        if (row["leader_flag"] == 0)
            continue;
        // The icons change only after the row has been written; if the write fails, the loop goes
        // on to the next flagged row.
        if (!db->updateData("user_character", "leader_flag = 0", "id = " + std::to_string(row["id"])))
            continue;
        // Slots are recognised by their visible icon, not by an id. Empty slots have no such child
        // and are passed over.
        for (engine::ui::Widget* slot : list->getItems()) {
            Node* shownIcon = slot->getChildByName("leaderIcon");
            auto* shownButton = dynamic_cast<Button*>(slot->getChildByName("leaderButton"));
            if (!shownIcon || !shownIcon->isVisible() || !shownButton)
                continue;
            shownIcon->setVisible(false);
            shownButton->setEnabled(true);
            shownButton->setVisible(true);
        }
    }
    // The tapped slot changes only once its flag is stored, so after a failure it goes on showing
    // its button.
    if (!db->updateData("user_character", "leader_flag = 1", "id = " + std::to_string(userCharaId)))
        return;
    icon->setVisible(true);
    button->setEnabled(false);
    button->setVisible(false);
}

// Removal may destroy this layer, so the call after it uses no member.
void FormationLayer::back()
{
    removeFromParent();
    CharaScreen::leaveScene();
}
