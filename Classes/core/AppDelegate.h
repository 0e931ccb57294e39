#pragma once

#include "engine/platform/Application.h"

class StoreHandler;

// The game's application object: configures the engine at launch, runs the first screen and
// schedules the come-back reminders while the game is away. Made once by the start-up entry
// and kept for the life of the process.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The game's reminders of types 2 and 3 from "local_notification", under their type as id.
    void setDailyNotification();
    // The arena-ticket reminder (id 1), when the tickets are not yet back.
    void setStaminaNotification();
    // The town's four reminders.
    void registerLocalNotification();
    // Cancels the town's reminders 1 to 4.
    void cancelLocalNotification();

    static constexpr int TICKET_RECOVERY_SECONDS = 600;
    static constexpr int TICKET_MAX = 3;

private:
    StoreHandler* mStoreHandler = nullptr; // never registered as a listener
};
