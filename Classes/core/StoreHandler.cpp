/*
 * Sends a purchase request to the Java host and routes listener registration to the single
 * receiver in StoreHandler_android. Results do not return through productRequestStart; they reach
 * the registered listener's callBackFunc later.
 */
#include "StoreHandler.h"

#include "JavaLocalString.h"
#include "StoreHandler_android.h"

#include "engine/base/Log.h"
#include "host/HostCall.h"

namespace {

// Made at load time, before any listener registers; never destroyed.
StoreHandler_android* gReceiver = StoreHandler_android::getInstance();

} // namespace

StoreHandler::~StoreHandler()
{
    // Compared first, so destroying an old listener leaves a newer registration in place.
    if (StoreHandler_android::handler == this)
        setCallBack(nullptr);
}

// The base ignores results; a listener overrides this.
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
    // The signature, one String and a void return, must agree with the argument passed and with
    // CallStaticVoidMethod below.
    const bool called
        = host::callStatic("requestPurchasing", "(Ljava/lang/String;)V", [&](const host::JniMethodInfo& info) {
              // A named local, so the Java string lasts until the host method has returned.
              JavaLocalString id(info.env, productId);
              info.env->CallStaticVoidMethod(info.classID, info.methodID, id.get());
          });
    if (!called)
        engine::log("======== #100-2 productRequestStart  ここまできてる");
}

void StoreHandler::applicationDidEnterBackground()
{
}

void StoreHandler::applicationWillEnterForeground()
{
}
