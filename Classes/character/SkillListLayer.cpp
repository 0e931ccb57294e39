/*
 * Fills a full-screen overlay with a character kind's learned skills and abilities and a footer
 * that takes it away again. The drawing sits in the static build, so another layer can show the
 * same content with its own limit for covered rows.
 */
#include "character/SkillListLayer.h"

#include "Common.h"
#include "Popup.h"
#include "ScreenHeader.h"
#include "character/CharaScreen.h"
#include "character/CharaTableColumns.h"
#include "character/SkillRows.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

SkillListLayer* SkillListLayer::create(int charaId)
{
    auto* layer = new SkillListLayer();
    if (!layer->init(charaId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SkillListLayer::~SkillListLayer() = default;

bool SkillListLayer::init(int charaId)
{
    if (!Layer::init())
        return false;
    // NO_COVER is the largest int, so no level lies above it and no row is darkened.
    build(this, charaId, SkillRows::NO_COVER);
    return true;
}

// charaId counts from 1 and the master's rows from 0, hence the - 1. The list and the footer hang
// on the cover and the header on overlay, so removing overlay takes them all away.
void SkillListLayer::build(engine::Layer* overlay, int charaId, int coverAbove)
{
    Common* common = Common::getInstance();
    engine::LayerColor* cover = Popup::addCover(overlay);
    const std::string name = Common::cell(common->getCSV("chara_master"), charaId - 1, CharaMasterSheet::Name);
    engine::Sprite* header = ScreenHeader::add(overlay, common->formatText(14, {name}));
    CharaScreen::addCurrency(header, CharaScreen::Currency::Coin, overlay);
    SkillRows::appendKindRows(CharaScreen::addList(cover, 0.733f, 0.923f), charaId, coverAbove);
    CharaScreen::addFooter(cover, [overlay] { overlay->removeFromParent(); });
}
