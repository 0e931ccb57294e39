/*
 * Binds three buttons that all end in closeSelf and differ in what they do before it. yes and no
 * store -1 through setShowedReviewPopTimes, while close leaves the stored value alone and so does
 * not count as an answer.
 */
#include "Town/ReviewLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/NativeUtility.h"
#include "Town/Common/UserData.h"

#include "engine/platform/Configuration.h"
#include "engine/ui/LayoutReader.h"

ReviewLayer* ReviewLayer::create()
{
    auto* layer = new ReviewLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ReviewLayer::~ReviewLayer() = default;

bool ReviewLayer::init()
{
    if (!TouchLayer::init())
        return false;
    mLayout = engine::ui::LayoutReader::createNode("csb/ReviewLayer.csb");
    if (!mLayout)
        return false;
    addChild(mLayout);
    TownButtons::bind(mLayout, "YesButton", this, &ReviewLayer::yes);
    TownButtons::bind(mLayout, "NoButton", this, &ReviewLayer::no);
    TownButtons::bind(mLayout, "CloseButton", this, &ReviewLayer::close);
    return true;
}

void ReviewLayer::yes(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    // Stored before the page is opened, so the answer does not depend on what happens to the page.
    kesh::UserData::getInstance()->setShowedReviewPopTimes(-1);
    // Held in a local string so that the pointer from c_str() stays valid during openUrl. An empty
    // value just skips the opening; the popup still closes.
    std::string page = engine::Configuration::getInstance().getString("review_url");
    if (!page.empty())
        kesh::NativeUtility::openUrl(page.c_str());
    closeSelf();
}

void ReviewLayer::no(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    kesh::UserData::getInstance()->setShowedReviewPopTimes(-1);
    closeSelf();
}

void ReviewLayer::close(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    closeSelf();
}
