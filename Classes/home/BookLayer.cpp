/*
 * Shows the master table as a grid of buttons and, on a tap, the details of one entry in a panel
 * above it. Init reads the table once into mMaster, and the header, grid and detail panel then
 * work from that copy, with row numbers as their common key. Whether an entry is registered comes
 * from the database while the grid is built and decides its colour, its name and whether it can be
 * pressed. The panel is replaced as a whole for each entry shown, so nothing of the previous one
 * has to be reset.
 */
#include "home/BookLayer.h"

#include "CharaFigure.h"
#include "Common.h"
#include "Popup.h"
#include "WXSqlite.h"
#include "arena/ArenaWidgets.h"
#include "character/CharaScreen.h"
#include "character/SkillListLayer.h"
#include "home/BookGrid.h"
#include "home/ScreenFrame.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "sskit/SS5Player.h"

using engine::Size;
using engine::Vec2;

namespace {

// "chara_master".
constexpr int kId = 0;
constexpr int kName = 1;
constexpr int kIconId = 3;
constexpr int kSSId = 4;
constexpr int kAttribute = 5;
constexpr int kRarity = 6;
// The ratings lie side by side in columns 7 to 10, read as kFirstRating + k.
constexpr int kFirstRating = 7;
constexpr int kRatingCount = 4;

constexpr int kStars = 6;
const engine::Color3B kDarkStar(60, 27, 2);
constexpr float kRatingY[kRatingCount] = { 0.605f, 0.455f, 0.305f, 0.155f };

// Runs one query per call, and the grid calls it once per cell. An empty result means not
// registered.
bool isRegistered(int charaId)
{
    return !WXSqlite::getInstance()->selectData("id", "character_book", "id = " + std::to_string(charaId)).empty();
}

// Drops the panel of the same name before adding a new one, so the cover holds one at a time. Init
// calls it for the blank panel, showDetail for one to fill.
engine::Sprite* detailPanel(engine::Node* cover)
{
    cover->removeChildByName("frameMoreDetail");
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* panel = ArenaWidgets::sprite("frame_info2.png");
    panel->setPosition(visible.width * 0.5f, visible.height * 0.79f);
    cover->addChild(panel, 0, "frameMoreDetail");
    return panel;
}

} // namespace

BookLayer* BookLayer::create()
{
    auto* layer = new BookLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BookLayer::~BookLayer() = default;

bool BookLayer::init()
{
    if (!Layer::init())
        return false;
    // Has to come before the header and the grid, which take their total and their cells from it.
    mMaster = Common::getInstance()->getCSV("chara_master");
    // The panel, the grid and the footer lie on the cover; the header above it.
    mCover = Popup::addCover(this);
    mCover->setName("cover");
    setHeader();
    detailPanel(mCover);
    setGrid(mCover);
    CharaScreen::addFooter(mCover, [this] { removeFromParent(); });
    return true;
}

void BookLayer::setHeader()
{
    // Counts the rows of the book table itself, without matching them against the master table.
    const int registered = static_cast<int>(WXSqlite::getInstance()->selectData("id", "character_book", "id > 0").size());
    ScreenFrame::addCountHeader(this, 52, registered, static_cast<int>(mMaster.size()));
}

void BookLayer::setGrid(engine::Node* cover)
{
    Common* common = Common::getInstance();
    engine::ui::ListView* list = CharaScreen::addList(cover, 0.46f, 0.65f);
    list->setName("charaGrid");
    // BookGrid::fill calls this while it runs and does not keep it. The button callbacks made
    // inside stay, and they hold n, which remains a valid row because mMaster is not changed after
    // init.
    BookGrid::fill(list, static_cast<int>(mMaster.size()), [this, common](engine::ui::Layout* row, int n, Vec2 at) {
        const std::string id = Common::cell(mMaster, n, kId);
        const bool registered = isRegistered(common->stoi(id));
        engine::ui::Button* cell = ArenaWidgets::button("box/box_rare_" + Common::cell(mMaster, n, kRarity) + ".png",
                                                        [this, n] { showDetail(n); });
        // A silhouette does not react, yet does not look greyed either.
        cell->setEnabled(registered);
        cell->setBright(true);
        cell->setPosition(at);
        row->addChild(cell, 0, "chara" + std::to_string(n));
        const Size size = cell->getContentSize();
        const Vec2 centre(size.width * 0.5f, size.height * 0.5f);

        const std::string iconFile = "chara/" + Common::cell(mMaster, n, kIconId) + ".png";
        // A missing picture costs the cell its icon and leaves a log line; the box, number and
        // name still appear.
        if (engine::FileUtils::getInstance()->isFileExist(iconFile)) {
            engine::Sprite* icon = ArenaWidgets::sprite(iconFile);
            icon->setPosition(centre);
            if (!registered)
                icon->setColor(engine::Color3B(0, 0, 0));
            // The icon is a child of the button, so its position is measured from the button's
            // lower left corner, as are the frame's and the labels'.
            cell->addChild(icon, 0, "icon");
        } else {
            engine::log("character book: no icon %s", iconFile.c_str());
        }
        const std::string attribute = Common::cell(mMaster, n, kAttribute);
        // Attribute 0 stands for none and gets no frame, here and in the detail panel.
        if (common->stoi(attribute) != 0) {
            engine::Sprite* frame = ArenaWidgets::sprite("box/box_zokusei_" + attribute + ".png");
            frame->setPosition(centre);
            cell->addChild(frame, 0, "attribute");
        }
        // The number is shown for unregistered kinds as well; their name gives way to text 88.
        CharaScreen::addLabel(cell, common->formatText(53, { id }), 16, Vec2(1, 0.5f), Vec2(size.width * 0.95f, size.height * 0.88f), "number");
        CharaScreen::addLabel(cell, registered ? Common::cell(mMaster, n, kName) : common->getText(88), 13, Vec2(0.5f, 0), Vec2(size.width * 0.5f, 7), "name");
    });
}

// The row is an index into mMaster, not a character id. It comes from a grid button, and those of
// unregistered kinds are disabled.
void BookLayer::showDetail(int row)
{
    Common* common = Common::getInstance();
    engine::Sprite* panel = detailPanel(mCover);
    const Size size = panel->getContentSize();
    const float top = size.height * 0.9f;
    const std::string attribute = Common::cell(mMaster, row, kAttribute);
    if (common->stoi(attribute) != 0) {
        engine::Sprite* icon = ArenaWidgets::sprite("icon_zokusei" + attribute + "_mini.png");
        icon->setPosition(size.width * 0.06f, top);
        panel->addChild(icon, 0, "attribute");
    }
    CharaScreen::addLabel(panel, Common::cell(mMaster, row, kName), 24, Vec2(0, 0.5f), Vec2(size.width * 0.1f, top), "name");
    const int rarity = common->cellInt(mMaster, row, kRarity);
    // Six stars are placed whatever the rarity, 29 units apart. With rarity 4, stars 1 to 4 keep
    // their colour and 5 and 6 are darkened.
    for (int i = 1; i <= kStars; ++i) {
        engine::Sprite* star = ArenaWidgets::sprite("icon_try.png");
        star->setPosition(size.width * 0.29f + 29 * i, top);
        if (i > rarity)
            star->setColor(kDarkStar);
        panel->addChild(star, 0, "star" + std::to_string(i));
    }
    CharaScreen::addLabel(panel, common->formatText(53, { Common::cell(mMaster, row, kId) }), 24, Vec2(1, 0.5f), Vec2(size.width * 0.96f, top), "number");

    // The base form only: evolutions are not shown.
    ss::Player* figure = CharaFigure::createStanding(CharaFigure::resolveId(Common::cell(mMaster, row, kSSId)));
    figure->setScale(0.6f);
    // The figure is mirrored left to right.
    figure->setFlippedX(true);
    figure->setPosition(size.width * 0.225f, size.height * 0.4f);
    panel->addChild(figure, 0, "figure");
    addRatingBars(panel, row);

    // The skill list is opened by character id, so the id is read here and the button keeps it in
    // place of the row.
    const int charaId = common->cellInt(mMaster, row, kId);
    engine::ui::Button* skills = ArenaWidgets::button("btn_info1.png", [this, charaId] { openSkillList(charaId); });
    skills->setPosition(Vec2(size.width * 0.225f, size.height * 0.155f));
    panel->addChild(skills, 1, "skillButton");
}

// Each bar is three layers: the back sprite, the coloured progress bar on it and the frame on top
// at z 1. The bar and the frame are children of the back, so they are centred by its size and move
// with it.
void BookLayer::addRatingBars(engine::Node* panel, int row)
{
    Common* common = Common::getInstance();
    const Size size = panel->getContentSize();
    for (int k = 0; k < kRatingCount; ++k) {
        engine::Sprite* back = ArenaWidgets::sprite("bar_frame_back.png");
        back->setPosition(size.width * 0.84f, size.height * kRatingY[k]);
        panel->addChild(back, 0, "rating" + std::to_string(k));
        const Size bs = back->getContentSize();
        auto* bar = engine::ProgressTimer::create(ArenaWidgets::sprite("bar_color2.png"));
        bar->setType(engine::ProgressTimer::Type::BAR);
        // The midpoint at x 0 with a change rate along x alone makes the bar grow from its left
        // edge at full height.
        bar->setMidpoint(Vec2(0, 1));
        bar->setBarChangeRate(Vec2(1, 0));
        // One rating point is a tenth of the bar: 7 fills 70 percent and 10 fills it.
        bar->setPercentage(10.0f * common->cellInt(mMaster, row, kFirstRating + k));
        bar->setPosition(bs.width * 0.5f, bs.height * 0.5f);
        back->addChild(bar, 0, "bar");
        engine::Sprite* frame = ArenaWidgets::sprite("bar_frame.png");
        frame->setPosition(bs.width * 0.5f, bs.height * 0.5f);
        back->addChild(frame, 1, "frame");
    }
}

// The list becomes a sibling of the book, so it is not removed along with it. Without a parent, or
// when the list cannot be made, the tap does nothing.
void BookLayer::openSkillList(int charaId)
{
    if (engine::Node* parent = getParent())
        if (auto* skills = SkillListLayer::create(charaId))
            parent->addChild(skills, OVERLAY_Z);
}
