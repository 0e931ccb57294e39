/*
 * Shows what raising one building by a level costs and brings, and carries the raise out. create()
 * loads the layout through init(), showDetail() then picks the building and fills the labels, and
 * the level-up button runs levelUp(), which reads the rows and the saved amounts afresh. The
 * display and the payment both take the required material and item from getNeedItems(), so what is
 * shown and what is charged follow the same list. A successful raise calls the stored callback and
 * ends in closeSelf(); a refused one puts an alert on top and leaves the popup open.
 */
#include "Town/LevelUpLayer.h"

#include "TextFormat.h"
#include "Town/AlertLayer.h"
#include "Town/BuildingSprite.h"
#include "Town/Common/Audio.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>

using kesh::Row;

namespace {

void setText(engine::Node* layout, const std::string& name, const std::string& text)
{
    if (auto* label = CSUtils::getLabel(layout, name))
        label->setString(text);
}

// The first character of an id decides which table and which saved count it belongs to: a leading
// 'i' means item, and anything else, the empty id included, counts as material.
bool isItem(const std::string& id)
{
    return !id.empty() && id[0] == 'i';
}

} // namespace

LevelUpLayer* LevelUpLayer::create()
{
    auto* layer = new LevelUpLayer();
    // The object is not autoreleased yet at this point, so a failed init() has to be answered with
    // a plain delete.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LevelUpLayer::~LevelUpLayer() = default;

bool LevelUpLayer::init()
{
    if (!TouchLayer::init())
        return false;
    initUi();
    // initUi() reports a layout that did not load only through mLayout; this turns it into a null
    // result from create().
    return mLayout != nullptr;
}

void LevelUpLayer::initUi()
{
    mLayout = engine::ui::LayoutReader::createNode("csb/LevelUpLayer.csb");
    if (!mLayout)
        return;
    auto* director = engine::Director::getInstance();
    auto origin = director->getVisibleOrigin();
    // y is the visible top less the layout's height less 130: with an origin of 0, a visible
    // height of 1136 and a layout 800 high, that is 206.
    mLayout->setPosition(
        origin.x, origin.y + director->getVisibleSize().height - mLayout->getContentSize().height - 130);
    addChild(mLayout);
    // The labels are replaced here, once, before showDetail() writes to them under the same names.
    const std::pair<const char*, bool> labels[] = {
        { "TitleLabel", true },
        { "BeforeLevelLabel", true },
        { "AfterLevelLabel", true },
        { "PlusCatLabel", false },
        { "GetCoinLabel", false },
        { "CoinLabel", true },
        { "WoodLabel", true },
    };
    for (const auto& [name, colour] : labels)
        CSUtils::replaceLabel(mLayout, name, colour);
    for (int d = 1; d <= 4; ++d) {
        CSUtils::replaceLabel(mLayout, TextFormat::format("ItemNeedNumberLabel%d", { d }), true);
        CSUtils::replaceLabel(mLayout, TextFormat::format("ItemOwnNumberLabel%d", { d }), false);
    }
    TownButtons::bind(mLayout, "LevelUpButton", this, &LevelUpLayer::levelUpAction);
    TownButtons::bind(mLayout, "CloseButton", this, &LevelUpLayer::close);
}

// Returns early, leaving the texts, mBuildingId and the stored callback as they were, when the
// building is unknown or no row exists above its saved level.
void LevelUpLayer::showDetail(int buildingId, const std::function<void(int)>& onDone)
{
    auto* data = kesh::GameData::getInstance();
    if (!data)
        return;
    auto all = data->getBuildingFromAll(buildingId);
    int level = kesh::UserData::getInstance()->getLevelForBuilding(buildingId);
    // Everything the popup tells comes from the row of the level to be reached: a building saved
    // at level 3 is shown with the row for level 4.
    auto next = data->getBuildingInfo(buildingId, level + 1);
    if (all.empty() || next.empty())
        return;
    mBuildingId = buildingId;
    mOnDone = onDone;
    engine::log("building id = %d", buildingId);
    if (auto* picture = CSUtils::getSprite(mLayout, "BuildingSprite")) {
        picture->setTexture(BuildingSprite::getLevelPicture(Row::getString(next, "image_name")));
        const auto& size = picture->getContentSize();
        // The smaller ratio fits the picture into a 230 x 230 square undistorted: 460 x 230 gives
        // min(0.5, 1) = 0.5, so 230 x 115. A zero size is left alone, as it would be divided by.
        if (size.width > 0 && size.height > 0)
            picture->setScale(std::min(230 / size.width, 230 / size.height));
    }
    setText(mLayout, "TitleLabel", Row::getString(all, "name"));
    setText(mLayout, "BeforeLevelLabel", TextFormat::format("Lv.%d", { level }));
    setText(mLayout, "AfterLevelLabel", TextFormat::format("Lv.%d", { level + 1 }));
    setText(mLayout, "PlusCatLabel", TextFormat::format("+%d人", { Row::getInt(next, "plus_cat_number") }));
    setText(mLayout, "GetCoinLabel", kesh::GameData::getBuildingCoinParTime(next));
    int price = Row::getInt(next, "price");
    int wood = Row::getInt(next, "need_wood");
    if (auto* coins = CSUtils::getLabel(mLayout, "CoinLabel")) {
        coins->setVisible(price > 0);
        coins->setString(TextFormat::format("%dG", { price }));
    }
    if (auto* woodLabel = CSUtils::getLabel(mLayout, "WoodLabel")) {
        woodLabel->setVisible(wood > 0);
        woodLabel->setString(TextFormat::format("%d枚", { wood }));
    }
    auto needs = getNeedItems(next);
    // Each of the four slots is visited, though there are at most two needs: a surplus slot gets
    // an empty map, which hides it. With one need, slot 1 shows needs[0] and slots 2 to 4
    // disappear.
    for (int slot = 1; slot <= 4; ++slot)
        showNeedItem(slot, slot <= static_cast<int>(needs.size()) ? needs[slot - 1].asValueMap() : engine::ValueMap {});
}

engine::ValueVector LevelUpLayer::getNeedItems(const engine::ValueMap& level)
{
    engine::ValueVector needs;
    for (const char* kind : { "material", "item" }) {
        std::string id = Row::getString(level, std::string(kind) + "_id");
        int number = Row::getInt(level, std::string(kind) + "_number");
        // A need counts only with both an id and a positive number: material_number 5 with an id
        // gives an entry, while an item_id with item_number 0 gives none, so the list may well be
        // empty.
        if (!id.empty() && number > 0)
            needs.emplace_back(engine::ValueMap { { "id", engine::Value(id) }, { "num", engine::Value(number) } });
    }
    return needs;
}

void LevelUpLayer::showNeedItem(int slot, const engine::ValueMap& need)
{
    auto* sprite = CSUtils::getSprite(mLayout, TextFormat::format("ItemSprite%d", { slot }));
    auto* needLabel = CSUtils::getLabel(mLayout, TextFormat::format("ItemNeedNumberLabel%d", { slot }));
    auto* ownLabel = CSUtils::getLabel(mLayout, TextFormat::format("ItemOwnNumberLabel%d", { slot }));
    // Visibility is set both ways, because the same slot may be filled by one call and emptied by
    // the next.
    for (engine::Node* node : { static_cast<engine::Node*>(sprite), static_cast<engine::Node*>(needLabel),
             static_cast<engine::Node*>(ownLabel) }) {
        if (node)
            node->setVisible(!need.empty());
    }
    if (need.empty())
        return;
    std::string id = Row::getString(need, "id");
    int number = Row::getInt(need, "num");
    engine::log("initial = %c", id.empty() ? ' ' : id[0]);
    auto* data = kesh::GameData::getInstance();
    // The prefix test used here is also the one in owned(), so picture and count come from
    // matching tables.
    auto info = isItem(id) ? data->getItemInfo(id) : data->getMaterialInfo(id);
    if (info.empty())
        return;
    int own = owned(id);
    if (sprite)
        sprite->setTexture(
            std::string(isItem(id) ? "item/" : "material/") + Row::getString(info, "image_name") + ".png");
    if (needLabel)
        needLabel->setString(TextFormat::format("%d個", { number }));
    engine::log("own number = %d", own);
    if (ownLabel)
        ownLabel->setString(TextFormat::format("(所持%d個)", { own }));
}

int LevelUpLayer::owned(const std::string& id)
{
    auto* save = kesh::UserData::getInstance();
    return isItem(id) ? save->getNumberOfItem(id) : save->getNumberOfMaterial(id);
}

// Takes the new total, not a difference; the caller does the subtraction.
void LevelUpLayer::setOwned(const std::string& id, int count)
{
    auto* save = kesh::UserData::getInstance();
    if (isItem(id))
        save->setNumberForItem(id, count);
    else
        save->setNumberForMaterial(id, count);
}

// Works in two passes: first the checks, which write nothing, then the writes inside
// commitCharged(). A cost added to one pass needs its counterpart in the other.
bool LevelUpLayer::levelUp()
{
    auto* data = kesh::GameData::getInstance();
    auto* save = kesh::UserData::getInstance();
    if (!data)
        return false;
    auto all = data->getBuildingFromAll(mBuildingId);
    // Read anew, so if the saved level has risen since showDetail(), the price of the level now
    // due is charged.
    int level = save->getLevelForBuilding(mBuildingId);
    auto next = data->getBuildingInfo(mBuildingId, level + 1);
    if (all.empty() || next.empty())
        return false;
    int price = Row::getInt(next, "price");
    // An exact amount is enough: 500 coins pass for a price of 500.
    if (save->getCoin() < price)
        return false;
    int wood = Row::getInt(next, "need_wood");
    if (save->getWood() < wood)
        return false;
    auto needs = getNeedItems(next);
    for (const auto& need : needs) {
        if (owned(Row::getString(need.asValueMap(), "id")) < Row::getInt(need.asValueMap(), "num"))
            return false;
    }
    // The coin price is handed over as an argument, while the lambda writes level, wood and needs.
    // It captures this method's locals by reference, so it must run before commitCharged()
    // returns.
    return save->commitCharged(price, [&] {
        save->setLevelForBuilding(mBuildingId, level + 1);
        save->setWood(save->getWood() - wood);
        for (const auto& need : needs) {
            std::string id = Row::getString(need.asValueMap(), "id");
            // The count is read again and stored as the remainder: 7 owned and 5 needed leaves 2.
            setOwned(id, owned(id) - Row::getInt(need.asValueMap(), "num"));
        }
    });
}

void LevelUpLayer::levelUpAction(engine::Ref*, TownButtons::Phase)
{
    if (!levelUp()) {
        kesh::Audio::getInstance()->playTapEffect();
        if (auto* alert = AlertLayer::create()) {
            addChild(alert);
            alert->showAlert("レベルアップに必要な\nコインや素材が足りません。", nullptr);
        }
        return;
    }
    // The callback may remove this layer from its parent; the extra reference keeps it alive until
    // closeSelf() has run.
    engine::RefPtr<LevelUpLayer> keep(this);
    if (mOnDone) {
        // Calling a copy lets the callback replace or clear mOnDone without destroying the
        // function that is running.
        auto done = mOnDone;
        done(mBuildingId);
    }
    closeSelf();
}

void LevelUpLayer::close(engine::Ref*, TownButtons::Phase)
{
    kesh::Audio::getInstance()->playTapEffect();
    closeSelf();
}
