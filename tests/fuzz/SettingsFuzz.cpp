// The settings file as a start finds it: read, every kind of value taken from it, and what is
// read written back and read again unchanged.
#include "FuzzSupport.h"

#include "engine/platform/UserDefault.h"

namespace {

// Keys of every kind the game stores, and one that the seeds never hold.
const char* const kKeys[] = {"TutorialID", "AgreementYes", "ResManageVersion", "ResManageVersionNew",
    "LoginBonusDate", "LoginBonusNum", "EffectCutFlag", "UpdateGoFlag", "AppLaunchCount", "absent"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* settings = engine::UserDefault::getInstance();
    fuzzsupport::writeFile(settings->getFilePath(), fuzzsupport::text(data, size));
    settings->reload();
    std::string before;
    for (const char* key : kKeys) {
        settings->getIntegerForKey(key, -1);
        settings->getBoolForKey(key, false);
        settings->getFloatForKey(key, 0);
        settings->getDoubleForKey(key, 0);
        before += settings->getStringForKey(key, "<none>") + '\n';
    }
    // A round trip through the file keeps every value; a broken file was moved aside and
    // reads as empty both times.
    settings->flush();
    settings->reload();
    std::string after;
    for (const char* key : kKeys)
        after += settings->getStringForKey(key, "<none>") + '\n';
    if (before != after)
        fuzzsupport::fail("settings changed in a write and read back");
    return 0;
}
