// The swap screen's comparison frame: one half panel per character, the member on the left
// and the candidate tapped last on the right.
#include "character/SwapLayer.h"

#include "CharaFigure.h"
#include "Common.h"
#include "Popup.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "battle/BattleTableColumns.h"

#include "sskit/SS5Player.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <cstdio>

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kPanelWidth = 312;
constexpr float kPanelHeight = 300;
constexpr int kCharaName = 1;
constexpr float kMarkScale = 0.55f;

} // namespace

void SwapLayer::setFrameSwapLayer(bool left, int userCharaId)
{
    engine::Node* frame = getChildByName("frameSwap");
    if (!frame)
        return;
    engine::Layer* panel = engine::Layer::create();
    panel->setContentSize(Size(kPanelWidth, kPanelHeight));
    panel->setPosition(left ? 0 : frame->getContentSize().width * 0.5f, 0);
    frame->addChild(panel, 0, left ? "frameSwapLayerLeft" : "frameSwapLayerRight");
    auto at = [panel](engine::Node* node, float x, float y) {
        node->setPosition(panel->getContentSize().width * x, panel->getContentSize().height * y);
        panel->addChild(node);
    };

    auto* common = Common::getInstance();
    const auto rows = WXSqlite::getInstance()->selectData("id, chara_id, level", "user_character",
                                                          "id = " + std::to_string(userCharaId));
    if (rows.empty()) {
        engine::log("SwapLayer: character %d has no row, its panel stays empty", userCharaId);
        return;
    }
    const int charaId = rows[0].count("chara_id") ? rows[0].at("chara_id") : 0;
    const int level = rows[0].count("level") ? rows[0].at("level") : 0;
    (void)charaId;
    (void)level;
    (void)at;
    (void)common;
}
