/*
 * Shows the ingredients handed to showMaterials, records the chosen method in mMethodId and passes
 * control on through callbacks. mActive gates goNext: init sets it, a tap that gets through clears
 * it, and setActive(true) opens it again. goNext does not look at mMethodId, so its callback can
 * still find 0 there.
 */
#include "Town/MixStepTwoLayer.h"

#include "Town/Common/Audio.h"
#include "Town/Common/CSUtils.h"
#include "Town/MixStepFrame.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kMethods = 4;
constexpr int kPlaces = 3;

} // namespace

MixStepTwoLayer* MixStepTwoLayer::create()
{
    auto* layer = new MixStepTwoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MixStepTwoLayer::~MixStepTwoLayer() = default;

bool MixStepTwoLayer::init()
{
    if (!Layer::init())
        return false;
    mLayout = MixStepFrame::build(this, "csb/MixStepTwoLayer.csb");
    if (!mLayout)
        return false;
    TownButtons::bind(mLayout, "BackButton", this, &MixStepTwoLayer::backButtonAction);
    TownButtons::bind(mLayout, "NextStepButton", this, &MixStepTwoLayer::goNext);
    for (int k = 1; k <= kMethods; ++k)
        TownButtons::bind(mLayout, CSUtils::numbered("MethodButton%d", k), this, &MixStepTwoLayer::selectMethod);
    mActive = true;
    resetMethodButtons();
    return true;
}

void MixStepTwoLayer::resetMethodButtons()
{
    for (int k = 1; k <= kMethods; ++k)
        if (auto* button = CSUtils::getButton(mLayout, CSUtils::numbered("MethodButton%d", k)))
            button->loadTextureNormal(CSUtils::numbered("btn_mix_select%d.png", k));
}

void MixStepTwoLayer::selectMethod(engine::Ref* sender, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    // Every method button goes back to its plain picture first, so just the tapped one ends up
    // highlighted.
    resetMethodButtons();
    auto* button = static_cast<engine::ui::Button*>(sender);
    // The tag serves as method id and picture number: tag 2 loads "btn_mix_select2_selected.png".
    // It has to match the number in the button's name, which resetMethodButtons uses to restore
    // the picture.
    mMethodId = button->getTag();
    button->loadTextureNormal(CSUtils::numbered("btn_mix_select%d_selected.png", mMethodId));
}

void MixStepTwoLayer::showMaterials(const std::vector<std::string>& ids)
{
    mMaterials = ids;
    for (int k = 1; k <= kPlaces; ++k) {
        // A list shorter than three is fine: with two ids, k = 3 finds 2 < 2 false, so the place
        // counts as empty and its sprite is hidden.
        std::string id = k - 1 < static_cast<int>(ids.size()) ? ids[k - 1] : "";
        if (auto* sprite = CSUtils::getSprite(mLayout, CSUtils::numbered("MaterialSprite%d", k))) {
            sprite->setVisible(!id.empty());
            if (!id.empty())
                sprite->setTexture(MixStepFrame::ingredientPicture(id));
        }
    }
}

void MixStepTwoLayer::goNext(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    if (!mActive)
        return;
    // Cleared before the callback runs, so a callback that calls setActive(true) is not overruled
    // afterwards.
    mActive = false;
    if (mGoCallback) {
        // The callback may take this layer off the screen; the reference keeps it alive until the
        // call is over.
        engine::RefPtr<MixStepTwoLayer> keep(this);
        auto callback = mGoCallback;
        callback();
    }
}

void MixStepTwoLayer::backButtonAction(engine::Ref*, TownButtons::Phase)
{
    engine::RefPtr<MixStepTwoLayer> keep(this);
    kesh::Audio::getInstance()->playTapEffect();
    if (mBackCallback) {
        auto callback = mBackCallback;
        callback();
    }
    removeFromParentAndCleanup(true);
}
