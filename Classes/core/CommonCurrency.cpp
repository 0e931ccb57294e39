/*
 * Applies a change of coins, diamonds or crystals to the player's database row and then rewrites
 * the number shown on the running screen. The database comes first: when the update fails, neither
 * the labels nor the mission count are touched. refreshLabels() finds its labels by walking node
 * names and tags, so renaming or renumbering a node in a screen silently stops its refresh.
 */
#include "Common.h"

#include "Wallet.h"
#include "WXSqlite.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <cstring>
#include <string>

using engine::Node;

namespace {

int userParameter(const char* column)
{
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    if (rows.empty())
        return 0;
    auto it = rows.front().find(column);
    return it == rows.front().end() ? 0 : it->second;
}

// Passing null through lets whole paths be chained; a missing node anywhere along one ends as
// null.
Node* child(Node* node, const std::string& name)
{
    return node ? node->getChildByName(name) : nullptr;
}

Node* child(Node* node, int tag)
{
    return node ? node->getChildByTag(tag) : nullptr;
}

} // namespace

void Common::refreshLabels(const char* currency, int value, bool whiteText)
{
    auto* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() < 2)
        return;
    // Child 0 of a scene is its camera; the screen's root layer comes next.
    Node* root = scene->getChildren()[1];
    std::string frame = std::string(currency) + "BG";
    std::string text = std::to_string(value);
    auto show = [&](Node* node) {
        // The cast gives null both for a missing node and for a node of another type, so either is
        // left alone.
        auto* label = dynamic_cast<engine::Label*>(node);
        if (!label)
            return;
        label->setString(text);
        if (whiteText)
            label->setTextColor(engine::Color4B(255, 255, 255, 255));
    };
    // For coins the path is "headerBG", then "coinBG", then "coin".
    auto header = [&](Node* from) { show(child(child(child(from, "headerBG"), frame), currency)); };

    const std::string& screen = scene->getName();
    bool coin = std::strcmp(currency, "coin") == 0;
    // What is neither coin nor diamond is treated as crystal, which has a label of its own only on
    // "Arena"; elsewhere only the overlays are tried for it.
    bool diamond = std::strcmp(currency, "diamond") == 0;
    if (coin && screen == "Main")
        show(child(child(child(root, 55), 108), currency));
    else if (coin && screen == "Fight")
        show(child(child(root, 108), currency));
    else if (diamond && screen == "Fight")
        show(child(child(root, frame), currency));
    else if (diamond && screen == "Main")
        show(child(child(child(root, 55), frame), currency));
    else if (!coin && !diamond && screen == "Arena")
        show(child(child(root, "arenaFrame"), currency));
    else if (coin || diamond)
        header(root);

    // Overlays with their own header, one level down. A copy: a label change never
    // reorders, but the list must not be walked while something else edits it.
    std::vector<Node*> overlays = root->getChildren();
    for (Node* overlay : overlays)
        header(overlay);
}

void Common::changeCoin(bool add, int amount)
{
    int coin = userParameter("coin");
    // The new coin balance is worked out here and written as a plain number, so it can be shown
    // without a second read.
    int updated = add ? Wallet::add(coin, amount) : Wallet::subtract(coin, amount);
    // No lower bound: spending callers check the balance themselves.
    if (!WXSqlite::getInstance()->updateData("user_parameter", "coin = " + std::to_string(updated),
                                             "id = 1"))
        return;
    refreshLabels("coin", updated, true);
    // Only gains count towards mission 2, and by the amount asked for; spending never takes
    // progress back.
    if (add)
        setMissionProgress(2, amount);
}

void Common::changeDiamond(bool add, int amount)
{
    std::string change = add ? Wallet::sqlAdd("diamond", amount) : Wallet::sqlSubtract("diamond", amount);
    if (!WXSqlite::getInstance()->updateData("user_parameter", change, "id = 1"))
        return;
    // The sum is made inside the SQL statement, so the new balance has to be read back for the
    // label.
    refreshLabels("diamond", userParameter("diamond"), false);
}

void Common::changeCrystal(bool add, int amount)
{
    std::string change = add ? Wallet::sqlAdd("crystal", amount) : Wallet::sqlSubtract("crystal", amount);
    if (!WXSqlite::getInstance()->updateData("user_parameter", change, "id = 1"))
        return;
    refreshLabels("crystal", userParameter("crystal"), false);
}
