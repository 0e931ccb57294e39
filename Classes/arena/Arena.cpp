/*
 * Builds the arena screen for the mode in Common::mArenaMode (1 daily, 2 weekly, 3 versus) and
 * changes mode by replacing the whole scene. init() lays out the screen under a loading cover,
 * while loadRanking() asks for the shown mode's ranking and for one per tab. Each answer enables
 * its tab or fills in a rank, and the cover goes once as many answers as requests are counted. In
 * versus mode the opponents and fighters are set up by onPVPLoaded(), after the versus ranking has
 * arrived. Callbacks hold weak references, since the scene may be replaced before an answer comes.
 */
#include "arena/Arena.h"

#include "arena/ArenaWidgets.h"
#include "arena/HttpHandler.h"
#include "arena/LoadingLayer.h"

#include "ActivityAccessor.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"
#include "gacha_shop/Gacha.h"
#include "gacha_shop/ShopLayer.h"
#include "home/HelpLayer.h"
#include "home/Main.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/Button.h"

using engine::Director;
using engine::Label;
using engine::Sprite;
using engine::Vec2;
using engine::WeakRef;
using engine::ui::Button;

namespace {

// The settings key of the player's current rank in kind.
const char* nowRankKey(int kind)
{
    // Any kind other than 1 and 3 falls to the weekly key.
    return kind == 1 ? "RankingNowDaily" : kind == 3 ? "RankingNowPVP" : "RankingNow";
}

void showRank(Label* label, int kind)
{
    // A stored rank below 1 counts as unknown, and the label keeps the text it was created with.
    int rank = UD::loadInt(nowRankKey(kind));
    if (label && rank > 0)
        label->setString(Common::getInstance()->formatText(38, {rank}));
}

// One mode button: k is its left edge as a share of the screen's width (0.25 of 640 is 160), name
// is the node name it is looked up by, and kind is the value written to mArenaMode.
struct Tab {
    const char* picture;
    float k;
    const char* name;
    int kind;
};

// Each kind requested by setFooter() needs its row here, since onTabCompleted() looks the row up
// by kind and uses it unchecked. The first row's button also decides where all the rank labels
// sit.
const Tab kTabs[] = {
    {"btn_arena_weekly.png", 0.f, "arenaWeeklyButton", 2},
    {"btn_arena_daily.png", 0.25f, "arenaDailyButton", 1},
    {"btn_arena_vs.png", 0.5f, "arenaPVPButton", 3},
};

} // namespace

engine::Scene* Arena::createScene()
{
    auto* scene = engine::Scene::create();
    scene->setName("Arena");
    // If the layer cannot be made the scene is still returned, just empty.
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Arena* Arena::create()
{
    auto* arena = new Arena();
    if (!arena->init()) {
        delete arena;
        return nullptr;
    }
    // From here the engine owns the layer: unless a parent retains it, it is released when the
    // autorelease pool drains.
    arena->autorelease();
    return arena;
}

Arena::~Arena() = default;

int Arena::userParameter(const char* column)
{
    // Reads one number from the player's row. A missing row or column gives 0, so unreadable
    // stamina counts as none.
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    if (rows.empty() || !rows.front().count(column))
        return 0;
    return rows.front().at(column);
}

void Arena::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    mTransitionFinishedFlag = true;
    // Carries out a reload() that came during the transition. The short delay moves the scene
    // change out of this callback into a later action step.
    if (!mReloadFlag)
        return;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([] {
        Director::getInstance()->replaceScene(Arena::createScene());
    })));
}

void Arena::onExit()
{
    Layer::onExit();
    engine::log("onExit");
    // From now on ranking answers are still counted but no longer passed on to their completions.
    mExitFlag = true;
}

bool Arena::init()
{
    if (!Layer::init())
        return false;
    Common* common = Common::getInstance();
    common->stopFever();
    Sound::playBGM("bgm_back");
    bool ok = checkPeriod();
    mExitFlag = false;
    // With the period check failed the screen stays bare: no layout, no cover and no ranking
    // requests from here. It still returns true, so the layer is kept in the scene.
    if (!ok) {
        checkLastWeekRanking();
        return true;
    }

    const int kind = common->mArenaMode;
    if (kind == 1) {
        HttpHandler::sendSpBattleDataDaily(common->getCurrentArenaRound());
        ActivityAccessor::doFunctionWithArg("GAIScreen", "/arena/daily", "", "", "");
    } else if (kind == 2) {
        HttpHandler::sendSpBattleData(common->getCurrentArenaRound());
        ActivityAccessor::doFunctionWithArg("GAIScreen", "/arena/", "", "", "");
    } else {
        ActivityAccessor::doFunctionWithArg("GAIScreen", "/arena/pvp", "", "", "");
        uploadPVPEntry();
    }

    setBG();
    setHeader();
    // Versus mode skips these three because its opponents are not known yet; onPVPLoaded() makes
    // up for them.
    if (kind != 3) {
        setEnemyCharacters();
        setVsIcon();
        setUserCharaIcons();
    }
    setFooter();
    // Added after the requests were started, so this counts on their answers arriving later:
    // loadRanking() looks for the cover by name and removes it at the last answer.
    if (auto* cover = LoadingLayer::create())
        addChild(cover, OVERLAY_Z, "loading");
    return true;
}

void Arena::loadRanking(int kind, Completion then)
{
    // Counted before the request goes out, so the answers can never outnumber the requests.
    // setBG() starts one and setFooter() three, so with just these the cover leaves at the fourth
    // answer.
    ++mRankingLoadCount;
    WeakRef<Arena> self(this);
    Common::getInstance()->receiveRankingData(
        [self, then](RankingResult result) {
            Arena* arena = self.get();
            if (!arena)
                return;
            // Failures count as well; otherwise one failed load would leave the cover up for good.
            ++arena->mRankingDoneCount;
            if (arena->mRankingDoneCount >= arena->mRankingLoadCount) {
                if (auto* cover = arena->getChildByName("loading"))
                    arena->removeChild(cover);
            }
            if (arena->mExitFlag)
                return;
            then(arena, result);
        },
        kind);
}

void Arena::reload()
{
    // While the transition is still running the scene is not replaced; the wish is noted and
    // onEnterTransitionDidFinish() acts on it.
    if (mTransitionFinishedFlag)
        Director::getInstance()->replaceScene(Arena::createScene());
    else
        mReloadFlag = true;
}

void Arena::setBG()
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    const int kind = Common::getInstance()->mArenaMode;
    Common* common = Common::getInstance();

    Sprite* bg = ArenaWidgets::sprite(kind == 3 ? "bg_arena_vs.png" : "bg_arena.png");
    bg->setPosition(centre);
    addChild(bg, 0, "arenaBG");
    Sprite* frame = ArenaWidgets::sprite(kind == 1 ? "frame_arena_daily.png"
                                         : kind == 3 ? "frame_arena_vs.png"
                                                     : "frame_arena.png");
    frame->setPosition(centre);
    addChild(frame, 0, "arenaFrame");
    // The children below are placed by shares of the frame's size, in the frame's own coordinates,
    // so they keep their places on the picture.
    const engine::Size fs = frame->getContentSize();

    Label* period = ArenaWidgets::label(getPeriod(false), 13);
    period->setPosition(0.786f * fs.width, 0.968f * fs.height);
    frame->addChild(period, 0, "periodText");

    Label* rank = ArenaWidgets::label(common->getText(37), 16);
    rank->setAnchorPoint(Vec2(1, 0.5f));
    rank->setPosition(0.275f * fs.width, 0.266f * fs.height);
    frame->addChild(rank, 0, "rankText");

    WeakRef<Label> rankRef(rank);
    WeakRef<Sprite> bgRef(bg);
    loadRanking(kind, [rankRef, bgRef](Arena*, RankingResult result) {
        if (result == RankingResult::Failed)
            return;
        const int shown = Common::getInstance()->mArenaMode;
        if (shown == 1 && bgRef) {
            // The daily background is chosen only once the ranking has come; until then the plain
            // one shows. Day 3 gives bg_arena_daily3.png, and a day below 1 is taken as 1.
            int day = UD::loadInt("DayOfWeekID");
            bgRef->setTexture("bg_arena_daily" + std::to_string(day < 1 ? 1 : day) + ".png");
        }
        showRank(rankRef.get(), shown);
    });

    Button* present = ArenaWidgets::button("btn_arenapresent.png", [this] { setRewardLayer(); });
    present->setPosition(Vec2(0.39f * fs.width, 0.266f * fs.height));
    frame->addChild(present, 0, "presentButton");

    Label* crystal = ArenaWidgets::label(common->formatText(36, {userParameter("crystal")}), 16);
    crystal->setAnchorPoint(Vec2(1, 0.5f));
    crystal->setPosition(0.395f * fs.width, 0.209f * fs.height);
    frame->addChild(crystal, 0, "crystal");

    Button* gacha = ArenaWidgets::button("btn_arenagacha.png", [] {
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Gacha::createScene(3)));
    });
    gacha->setPosition(Vec2(0.55f * fs.width, 0.209f * fs.height));
    frame->addChild(gacha, 0, "gachaButton");

    Button* item = ArenaWidgets::button("btn_arenaitem.png", [this] {
        if (auto* shop = ShopLayer::create(3))
            addChild(shop, OVERLAY_Z);
    });
    item->setPosition(Vec2(0.844f * fs.width, gacha->getPosition().y));
    frame->addChild(item, 0, "itemButton");

    setStamina();
}

engine::Sprite* Arena::addFooter(engine::Node* parent, const std::function<void()>& back)
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    // Raised by 100 points to leave the bottom edge to the mode buttons, which setFooter() places
    // at height 0.
    footer->setPosition(visible.width / 2, 100);
    parent->addChild(footer, 0, "footerBG");
    Button* button = ArenaWidgets::button("btn_back.png", back);
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(Vec2(0, footer->getContentSize().height / 2));
    footer->addChild(button, 0, "backButton");
    return footer;
}

void Arena::setFooter()
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    Common* common = Common::getInstance();
    Sprite* footer = addFooter(this, [] {
        Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Main::createScene()));
    });

    Vec2 labelPosition;
    for (const Tab& tab : kTabs) {
        const int kind = tab.kind;
        const char* name = tab.name;
        Button* button = ArenaWidgets::button(tab.picture, [this, kind, name] {
            // Disabled at once so that a second tap cannot ask for another scene change. The name
            // is captured as a pointer, which stays valid because it points to a string literal.
            if (auto* self = dynamic_cast<Button*>(getChildByName(name)))
                self->setEnabled(false);
            // Set before createScene(), because the new layer's init() reads the mode to decide
            // what to build.
            Common::getInstance()->mArenaMode = kind;
            Director::getInstance()->replaceScene(Arena::createScene());
        });
        // Disabled until its ranking has come, yet drawn with its normal picture.
        button->setEnabled(false);
        button->setBright(true);
        button->setAnchorPoint(Vec2(0, 0));
        button->setPosition(Vec2(tab.k * visible.width, 0));
        addChild(button, 0, tab.name);

        Label* rank = ArenaWidgets::label(common->getText(37), 16);
        rank->setAnchorPoint(Vec2(1, 0.5f));
        // Measured on the first tab only and reused for the others, so the ranks sit at the same
        // spot on each button.
        if (&tab == &kTabs[0]) {
            const engine::Size size = button->getContentSize();
            labelPosition = Vec2(0.9f * size.width, 0.28f * size.height);
        }
        rank->setPosition(labelPosition);
        button->addChild(rank, 1, "rankText");
        // The shown mode is asked for here too, besides the request in setBG(): that one fills the
        // frame's rank, this one the tab's.
        loadRanking(kind, [kind](Arena* arena, RankingResult result) { arena->onTabCompleted(kind, result); });
    }

    Button* raid = ArenaWidgets::button("btn_arena_kyoto.png", nullptr);
    raid->setEnabled(false);
    raid->setBright(true);
    raid->setAnchorPoint(Vec2(0, 0));
    raid->setPosition(Vec2(0.75f * visible.width, 0));
    addChild(raid, 0, "arenaRaidButton");

    Button* help = ArenaWidgets::button("btn_gohelp.png", [this] {
        if (auto* page = HelpLayer::create(7))
            addChild(page, OVERLAY_Z);
    });
    help->setPosition(Vec2(0.945f * footer->getContentSize().width, footer->getContentSize().height / 2));
    footer->addChild(help, 0, "helpButton");
}

void Arena::onTabCompleted(int kind, RankingResult result)
{
    const Tab* tab = nullptr;
    for (const Tab& candidate : kTabs)
        if (candidate.kind == kind)
            tab = &candidate;
    auto* button = dynamic_cast<Button*>(getChildByName(tab->name));
    // Enabled also after a failure, so the player can try the load again.
    if (button)
        button->setEnabled(true);
    // After a failure the tab keeps its initial text, and the versus setup below is not started.
    if (result == RankingResult::Failed)
        return;
    if (button)
        showRank(dynamic_cast<Label*>(button->getChildByName("rankText")), kind);
    // The versus ranking is loaded in all modes for its tab, but the opponents are set up only
    // when versus is the mode on screen.
    if (kind == 3 && Common::getInstance()->mArenaMode == 3)
        onPVPLoaded();
}

// Finishes the versus screen with the opponent data now in the settings. Each node is looked up by
// name and skipped if absent. The battle button needs at least 3 stamina, so 2 leaves it disabled.
void Arena::onPVPLoaded()
{
    Common* common = Common::getInstance();
    if (auto* header = getChildByName("headerBG")) {
        if (auto* name = dynamic_cast<Label*>(header->getChildByName("enemyUserNameText"))) {
            // Number 1 picks the first opponent's keys; any other number picks the second's.
            const bool first = common->mPVPEnemyNo == 1;
            int rank = UD::loadInt(first ? "PVPEnemy1Rank" : "PVPEnemy2Rank");
            std::string user = UD::loadString(first ? "PVPEnemy1UserName" : "PVPEnemy2UserName");
            name->setString(common->formatText(125, {rank, user}));
        }
        for (const char* buttonName : {"changeButton", "rankerButton"})
            if (auto* button = dynamic_cast<Button*>(header->getChildByName(buttonName)))
                button->setEnabled(true);
    }
    // The battle waits for the opponents, whether or not the header stands.
    if (auto* layer = getChildByName("battleButtonsLayer"))
        if (auto* battle = dynamic_cast<Button*>(layer->getChildByName("normalBattleButton")))
            battle->setEnabled(userParameter("stamina") > 2);
    mPVPLoadedFlag = true;
    // The same three steps, in the same order, that init() runs at once for the other modes.
    setPVPEnemyCharacters();
    setVsIcon();
    setUserCharaIcons();
}
