#include "StoreHandler.h"

#include "JavaLocalString.h"
#include "StoreHandler_android.h"

#include "engine/base/Log.h"
#include "host/JniHelper.h"

namespace {

// Made at load time, before any listener registers; never destroyed.
StoreHandler_android* gReceiver = StoreHandler_android::getInstance();

} // namespace

StoreHandler::~StoreHandler()
{
    if (StoreHandler_android::handler == this)
        setCallBack(nullptr);
}

void StoreHandler::callBackFunc(int)
{
}

bool StoreHandler::canMakePayments()
{
    return true;
}

void StoreHandler::setCallBack(StoreHandler* listener)
{
    // A static initialiser elsewhere may register before this file's receiver is made.
    if (!gReceiver)
        gReceiver = StoreHandler_android::getInstance();
    gReceiver->setCallBack(listener);
}

void StoreHandler::productRequestStart(const std::string& productId)
{
    engine::log("======== #100-1 productRequestStart  ここまできてる");
    host::JniMethodInfo info;
    const std::string hostClass = host::JniHelper::getHostClass();
    if (!host::JniHelper::getStaticMethodInfo(info, hostClass.c_str(), "requestPurchasing", "(Ljava/lang/String;)V")) {
        engine::log("======== #100-2 productRequestStart  ここまできてる");
        return;
    }
    {
        JavaLocalString id(info.env, productId);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, id.get());
    }
    host::JniHelper::clearException(info.env, "requestPurchasing");
    info.env->DeleteLocalRef(info.classID);
}

void StoreHandler::applicationDidEnterBackground()
{
}

void StoreHandler::applicationWillEnterForeground()
{
}
