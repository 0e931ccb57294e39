#include "Common.h"

#include "engine/scene/Director.h"
#include "engine/time/Scheduler.h"

// The arena auto battle's speed-up: the whole engine runs five times faster.
void Common::startFever()
{
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler->getTimeScale() == 1.0f)
        scheduler->setTimeScale(5.0f);
}

void Common::stopFever()
{
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler->getTimeScale() == 5.0f)
        scheduler->setTimeScale(1.0f);
}
