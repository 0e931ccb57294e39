/*
 * Builds a pager of two full-width pages, sets each table row's picture on its page and gives that
 * picture its own touch listener. A tap that starts and ends inside the picture's box runs the
 * row's function to make a scene and hands it to ScreenFrame::fadeTo. Meanwhile a timer started at
 * the end of init turns the pages, finding the pager again by its tag. The pages have to exist
 * before the pictures are placed, because a row names its page by index.
 */
#include "home/BannerLayer.h"

#include "Common.h"
#include "ServerConfig.h"
#include "Sound.h"
#include "SpriteFromURL.h"
#include "arena/Arena.h"
#include "arena/ArenaWidgets.h"
#include "gacha_shop/Gacha.h"
#include "home/MainSub.h"
#include "home/ScreenFrame.h"
#include "home/Stage.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

#include <algorithm>
#include <functional>
#include <memory>

using engine::Size;
using engine::Vec2;

namespace {

struct Banner {
    const char* picture; // "" for the news picture of the ad server
    int page;
    float x;             // of the page's width
    const char* name;
    // Runs at the tap, so a scene is built when it is wanted and not while the table is set up.
    std::function<engine::Scene*()> open;
};

// Pictures are anchored at their lower left corner, so x 0.0 starts a page's left half and 0.5 its
// right half. On a page 640 wide the second picture begins at 320. A page number must stay below
// the size of the pages array in init.
const Banner kBanners[] = {
    { "banner/banner_spstage.png", 0, 0.0f, "special",
      [] {
          Common::getInstance()->mStageType = 2;
          return Stage::createScene();
      } },
    { "banner/banner_gacha.png", 0, 0.5f, "gacha", [] { return Gacha::createScene(1); } },
    { "banner/banner_arena.png", 1, 0.0f, "arena", [] { return Arena::createScene(); } },
    { "", 1, 0.5f, "news", [] { return MainSub::createScene("help"); } },
};

// The banner's box on the screen as it stands now.
engine::Rect screenBox(engine::Node* banner)
{
    // Converting two opposite corners takes in the scale and scroll offset of the ancestors, which
    // the content size alone would miss. The result is an upright rectangle, so it fits a banner
    // that is not rotated.
    const engine::Size size = banner->getContentSize();
    const Vec2 low = banner->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = banner->convertToWorldSpace(Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

} // namespace

BannerLayer* BannerLayer::create(Vec2 position)
{
    auto* layer = new BannerLayer();
    if (!layer->init(position)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BannerLayer::~BannerLayer() = default;

bool BannerLayer::init(Vec2 position)
{
    if (!Layer::init())
        return false;
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    auto* pager = engine::ui::PageView::create();
    pager->setContentSize(Size(width, HEIGHT));
    pager->setAnchorPoint(Vec2(0.5f, 0));
    pager->setPosition(position);
    addChild(pager, 0, PAGE_VIEW_TAG);
    pager->setName("pager");

    engine::ui::Layout* pages[2];
    for (engine::ui::Layout*& page : pages) {
        page = engine::ui::Layout::create();
        page->setContentSize(Size(width, HEIGHT));
        page->setTouchEnabled(false);
        pager->addPage(page);
    }
    const std::string news = ServerConfig::adServer() + "/apps/copperlantern/banner_news.png";
    for (const Banner& banner : kBanners) {
        engine::Sprite* picture = *banner.picture ? ArenaWidgets::sprite(banner.picture)
                                                  : SpriteFromURL::createWithURL(news, nullptr, "SpriteFromURL/");
        picture->setAnchorPoint(Vec2(0, 0));
        picture->setPosition(width * banner.x, 0);
        pages[banner.page]->addChild(picture, 0, banner.name);

        // Not swallowed: the pager still gets the swipe. The page follows a swipe, so the end is
        // tested against where the banner stood when the touch began: a swipe that leaves
        // the banner on the screen opens nothing.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Shared by the two callbacks, which outlive this pass of the loop: the first writes the
        // box, the second tests against it. Each banner gets its own.
        auto pressed = std::make_shared<engine::Rect>();
        listener->onTouchBegan = [picture, pressed](engine::Touch* touch, engine::Event*) {
            *pressed = screenBox(picture);
            // True claims the touch, so that its end is reported here too; false leaves this
            // banner out of the rest of the gesture.
            return pressed->containsPoint(touch->getLocation());
        };
        const auto open = banner.open;
        listener->onTouchEnded = [pressed, open](engine::Touch* touch, engine::Event*) {
            if (!pressed->containsPoint(touch->getLocation()))
                return;
            Sound::playSE("se_touch");
            ScreenFrame::fadeTo(open());
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, picture);
    }
    schedule(schedule_selector(BannerLayer::updateBannerScroll), TURN_SECONDS);
    return true;
}

// With two pages, index 0 leads to 1, and index 1 gives 2, which is past the end and wraps to 0.
// The lower bound of 1 covers an index of -1, where adding one would otherwise select page 0.
void BannerLayer::updateBannerScroll(float)
{
    auto* pager = dynamic_cast<engine::ui::PageView*>(getChildByTag(PAGE_VIEW_TAG));
    if (!pager)
        return;
    const long count = static_cast<long>(pager->getPageCount());
    long next = std::max(pager->getCurrentPageIndex() + 1, 1L);
    if (next >= count)
        next = 0;
    pager->scrollToPage(static_cast<std::size_t>(next));
}
