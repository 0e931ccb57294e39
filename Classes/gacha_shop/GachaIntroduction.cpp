/*
 * Puts the title and a paged carousel of featured characters on the gacha screen and turns the
 * pages by a timer. The kind chooses both tables: the featured one says who gets a page, the draw
 * table at which level that character is shown. Each tick finds the carousel again by
 * CAROUSEL_TAG, so the tag is what links the two methods.
 */
#include "gacha_shop/Gacha.h"

#include "gacha_shop/GachaInfoCard.h"
#include "gacha_shop/GachaTableColumns.h"
#include "gacha_shop/rules/GachaKind.h"

#include "Common.h"
#include "arena/ArenaWidgets.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

using engine::Size;
using engine::Vec2;
using engine::ui::PageView;

namespace {

constexpr float kCarouselHeight = 368;
constexpr float kPageHeight = 300;

// The level the kind's draw table gives a featured character: its first row's.
int featuredLevel(const Common::Table& drawTable, int charaId)
{
    auto* common = Common::getInstance();
    // Rows too short to hold a level are skipped and the first match wins: if character 7 is
    // listed at level 3 and later at level 5, the card shows level 3.
    for (const auto& row : drawTable)
        if (row.size() > GachaTable::Level && common->stoi(row[GachaTable::CharaId]) == charaId)
            return common->stoi(row[GachaTable::Level]);
    // A featured character the draw table does not list is shown at level 1.
    return 1;
}

} // namespace

void Gacha::setCharaIntroduction()
{
    const GachaKind kind = GachaKind::of(mKind);
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* title = ArenaWidgets::sprite("txt_gacha.png");
    title->setPosition(visible.width * 0.5f, visible.height * 0.89f);
    addChild(title, 0, "txt_gacha");
    engine::Sprite* bar = ArenaWidgets::sprite("infobar.png");
    bar->setPosition(visible.width * 0.5f, visible.height * 0.54f);
    addChild(bar, 0, "infobar");

    PageView* view = PageView::create();
    view->setContentSize(Size(visible.width, kCarouselHeight));
    view->setIndicatorEnabled(true);
    view->setIndicatorPosition(Vec2(visible.width * 0.5f, 8));
    view->setIndicatorSelectedIndexColor(engine::Color3B::BLACK);
    view->setIndicatorSpaceBetweenIndexNodes(40);
    // Anchored at the middle of its top edge, the view hangs down 368 from 0.85 of the screen's
    // height.
    view->setAnchorPoint(Vec2(0.5f, 1));
    view->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.85f));
    addChild(view, 0, CAROUSEL_TAG);

    auto* common = Common::getInstance();
    const Common::Table featured = common->getCSV(kind.featuredTable);
    const Common::Table drawTable = common->getCSV(kind.drawTable);
    for (std::size_t i = 0; i < featured.size(); ++i) {
        const int id = common->cellInt(featured, static_cast<int>(i), GachaTable::CharaId);
        auto* page = engine::ui::Layout::create();
        page->setContentSize(Size(visible.width, kPageHeight));
        // The id is captured by value, because the button is tapped long after this loop's
        // variable has gone.
        engine::Sprite* card = GachaInfoCard::create(
            id, featuredLevel(drawTable, id), true, [this, id] { GachaInfoCard::openSkillList(this, id, 0); });
        // The card is anchored at its top edge, so this puts that edge at 368, which is 68 above
        // the top of its 300 high page.
        card->setPosition(visible.width * 0.5f, kCarouselHeight);
        page->addChild(card, 0, "card");
        view->addPage(page);
    }
    schedule([this](float elapsed) { updateCharaIntroduction(elapsed); }, CAROUSEL_SECONDS, "carousel");
}

void Gacha::updateCharaIntroduction(float)
{
    auto* view = dynamic_cast<PageView*>(getChildByTag(CAROUSEL_TAG));
    if (!view)
        return;
    // A view that has no current page yet may report -1; the lower bound of 1 then leads to the
    // second page, since the first is already in view. With four pages, index 0 goes to 1, and
    // index 3 gives 4, which wraps to 0 below.
    long next = std::max(1L, view->getCurrentPageIndex() + 1);
    if (next >= static_cast<long>(view->getPageCount()))
        next = 0;
    view->scrollToPage(static_cast<std::size_t>(next));
}
