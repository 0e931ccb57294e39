/*
 * Keeps the id from NativeBridge as two UD strings, cut after 20 characters, and fetches it again
 * when either half is empty before joining them.
 */
#include "Common.h"

#include "NativeBridge.h"
#include "UD.h"

std::string Common::getUUID()
{
    std::string first = UD::loadString("Value135");
    std::string second = UD::loadString("Value899");
    if (first.empty() || second.empty()) {
        setUUID();
        first = UD::loadString("Value135");
        second = UD::loadString("Value899");
    }
    return first + second;
}

void Common::setUUID()
{
    std::string id = NativeBridge::getUUID();
    UD::saveString("Value135", id.substr(0, 20));
    UD::saveString("Value899", id.size() > 20 ? id.substr(20) : "");
}
