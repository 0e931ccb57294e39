#include "AppEntry.h"

#include "AppDelegate.h"

#include "engine/base/Log.h"

AppDelegate* brightmoorAppInit(JNIEnv* /*env*/)
{
    engine::logTag("main", "brightmoorAppInit: making the application");
    // Kept until the process ends; the engine reaches it through Application::getInstance().
    return new AppDelegate();
}
