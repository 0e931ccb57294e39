/*
 * Starts the game and takes it through its changes between foreground and background. Launching
 * prepares the town data, the store handler, the view and the search paths before it opens the
 * splash screen. Entering the background stops drawing and sound and schedules reminders; coming
 * back reverses the first two and cancels the town's reminders. Reminders go two ways: rows of
 * "local_notification" through NativeBridge, and the fixed town texts through
 * kesh::LocalNotification. Both ways number theirs from 1.
 */
#include "AppDelegate.h"

#include "Common.h"
#include "NativeBridge.h"
#include "Sound.h"
#include "Splash.h"
#include "StoreHandler.h"
#include "Town/Common/LocalNotification.h"
#include "Town/Common/UserData.h"
#include "Town/TownScene.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "sskit/SS5Manager.h"

namespace {

// Columns of "local_notification".
namespace NotificationColumn {
constexpr int Type = 0;
constexpr int Text = 1;
constexpr int Seconds = 2;
} // namespace NotificationColumn

struct TownReminder {
    int id;
    int seconds;
    const char* text;
};

// The delays are 10 hours, 1 day, 3 days and 5 days. cancelLocalNotification counts through ids 1
// to 4, so a new entry here needs its loop extended too.
constexpr TownReminder kTownReminders[] = {
    { 1, 36000, "収穫できる建物があるニャ！" },
    { 2, 86400, "今日もそよかぜ島はいい天気にゃ！遊びにきてほしいにゃ！" },
    { 3, 259200, "建物をレベルアップして、そよかぜ島を発展させよう！" },
    { 4, 432000, "ねこたちが遊びに来てくれるのを心待ちにしています！" },
};

// The running screen's root layer when it is the town; the scene's first child is its camera.
TownScene* runningTown()
{
    auto* scene = engine::Director::getInstance()->getRunningScene();
    // With fewer than two children there is no root layer at index 1 to read. On other screens the
    // cast below gives null, so callers test the result.
    if (!scene || scene->getChildrenCount() < 2)
        return nullptr;
    return dynamic_cast<TownScene*>(scene->getChildren()[1]);
}

} // namespace

// The handler lives as long as the process; nothing deletes it.
// The program never deletes its application object; tests that do take the handler with it.
AppDelegate::~AppDelegate()
{
    delete mStoreHandler;
}

void AppDelegate::initGLContextAttrs()
{
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    // The check keeps town data that is already initialised from being set up a second time.
    auto* town = kesh::UserData::getInstance();
    if (town && !town->didInitData())
        town->initData();

    mStoreHandler = new StoreHandler();

    auto* director = engine::Director::getInstance();
    // A view that the director already has is kept; one is created only when there is none.
    if (!director->getOpenGLView())
        director->setOpenGLView(engine::GLViewImpl::create("brightmoor"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);

    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({ "ui", files->getWritablePath() + "resource/" + "ui" });

    {
        // One launch: its count and its flag land together.
        UD::Batch launch;
        UD::saveInt("AppLaunchCount", UD::loadInt("AppLaunchCount") + 1);
        UD::saveBool("AppLauncFlag", true);
    }

    // These are the ids the two setters below use: 1 for stamina, 2 and 3 for the daily rows. What
    // an earlier run scheduled is dropped at launch.
    for (int id = 1; id <= 3; ++id)
        NativeBridge::cancelLocalNotification(id);

    director->runWithScene(Splash::createScene());
    ss::SS5Manager::getInstance()->createEffectBuffer(1024);
    Sound::preload();
    // Town reminders left by an earlier run are dropped as well, since the player is back.
    cancelLocalNotification();
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    if (mStoreHandler)
        mStoreHandler->applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    Sound::pauseBGM();
    Sound::pauseSE();
    setDailyNotification();
    setStaminaNotification();
    if (auto* town = runningTown())
        town->onEnterBackground();
    // The delays count from this moment, so each departure starts the 10 hours to 5 days anew.
    registerLocalNotification();
}

void AppDelegate::applicationWillEnterForeground()
{
    if (mStoreHandler)
        mStoreHandler->applicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
    Sound::resumeBGM();
    Sound::resumeSE();
    if (auto* town = runningTown())
        town->onEnterForeground();
    // Cancelled on return, so that they do not appear while the player is in the game.
    cancelLocalNotification();
}

void AppDelegate::setDailyNotification()
{
    auto* common = Common::getInstance();
    Common::Table rows = common->getCSV("local_notification");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int row = static_cast<int>(i);
        int type = common->stoi(Common::cell(rows, row, NotificationColumn::Type));
        // Type 1 belongs to setStaminaNotification, which works out its delay. For types 2 and 3
        // the type also serves as the notification's id.
        if (type != 2 && type != 3)
            continue;
        NativeBridge::setLocalNotification(Common::cell(rows, row, NotificationColumn::Text),
                                           common->stoi(Common::cell(rows, row, NotificationColumn::Seconds)), type);
    }
}

void AppDelegate::setStaminaNotification()
{
    // Works out when the stamina will be full: the consumed time plus one TICKET_RECOVERY_SECONDS
    // per missing ticket. Two missing tickets add it twice; full stamina adds nothing. A missing
    // record or column counts as 0.
    auto records = WXSqlite::getInstance()->selectData("stamina, stamina_consumed_time", "user_parameter", "id = 1");
    long long stamina = 0;
    long long consumed = 0;
    if (!records.empty()) {
        stamina = records[0].count("stamina") ? records[0]["stamina"] : 0;
        consumed = records[0].count("stamina_consumed_time") ? records[0]["stamina_consumed_time"] : 0;
    }
    // Each missing ticket takes ten minutes to come back.
    if (stamina < TICKET_MAX)
        consumed += (TICKET_MAX - stamina) * TICKET_RECOVERY_SECONDS;

    auto* common = Common::getInstance();
    Common::Table rows = common->getCSV("local_notification");
    if (rows.empty())
        return;
    // Row 0 is taken as the stamina entry without a look at its Type, so that row must stay first
    // in the table.
    std::string text = Common::cell(rows, 0, NotificationColumn::Text);
    long long extra = common->stoi(Common::cell(rows, 0, NotificationColumn::Seconds));
    long long now = engine::currentTime();
    // The bridge takes a delay, not a point in time: due at 1000 with now at 400 gives 600 s. A
    // time already reached schedules nothing.
    if (consumed + extra > now)
        NativeBridge::setLocalNotification(text, static_cast<int>(consumed + extra - now), 1);
}

void AppDelegate::registerLocalNotification()
{
    for (const auto& reminder : kTownReminders)
        kesh::LocalNotification::show(reminder.text, reminder.seconds, reminder.id);
}

void AppDelegate::cancelLocalNotification()
{
    // Covers the ids in kTownReminders; the NativeBridge notifications are not touched here.
    for (int id = 1; id <= 4; ++id)
        kesh::LocalNotification::cancel(id);
}
