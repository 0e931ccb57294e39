/*
 * Carries a purchase result from the Java host to the game's listener. The native entry calls
 * purchaseFlowCallBack, which maps the code and posts a task; on the game thread that task asks
 * the receiver to call the listener. The receiver and the listener are static, so one registration
 * serves the whole process.
 */
#include "StoreHandler_android.h"

#include "StoreHandler.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "host/JniHelper.h"

// Both start as constants, before any constructor runs, so a receiver made by another file's
// static initialiser is not overwritten.
StoreHandler_android* StoreHandler_android::myInstance = nullptr;
StoreHandler* StoreHandler_android::handler = nullptr;

namespace {

void JNICALL purchaseFlowCallBackNative(JNIEnv*, jclass, jint result)
{
    purchaseFlowCallBack(static_cast<int>(result));
}

} // namespace

StoreHandler_android::StoreHandler_android()
{
    // Later instances leave the first one in place.
    if (!myInstance)
        myInstance = this;
}

StoreHandler_android::~StoreHandler_android()
{
    if (myInstance == this)
        myInstance = nullptr;
}

StoreHandler_android* StoreHandler_android::getInstance()
{
    // The constructor stores the new object in myInstance, so the result of new is not needed
    // here.
    if (!myInstance)
        new StoreHandler_android();
    return myInstance;
}

bool StoreHandler_android::registerNatives()
{
    const std::string hostClass = host::JniHelper::getHostClass();
    // "(I)V" is one int and no return value, matching the jint parameter; JNI itself supplies the
    // environment and class arguments.
    const std::vector<JNINativeMethod> natives = {
        { const_cast<char*>("purchaseFlowCallBack"), const_cast<char*>("(I)V"),
            reinterpret_cast<void*>(&purchaseFlowCallBackNative) },
    };
    return host::JniHelper::registerNatives(hostClass.c_str(), natives);
}

void StoreHandler_android::setCallBack(StoreHandler* listener)
{
    handler = listener;
}

void StoreHandler_android::callBackFunc(int state)
{
    // Read at delivery, so a listener unregistered after the result was posted is not called.
    if (!handler) {
        engine::log("purchase state %d dropped: no listener", state);
        return;
    }
    handler->callBackFunc(state);
}

void purchaseFlowCallBack(int hostResult)
{
    engine::log("======== #101-0 purchaseFlowCallBack");
    // Error is the default: host code 1 becomes state 1, 2 becomes 3, and 0 or 7 stays 4.
    int state = STORE_STATE_ERROR;
    if (hostResult == 1) {
        state = STORE_STATE_FINISH;
        engine::log("======== #101-2 purchaseFlowCallBack state:STORE_STATE_FINISH");
    } else if (hostResult == 2) {
        state = STORE_STATE_CANCEL;
        engine::log("======== #101-3 purchaseFlowCallBack state:STORE_STATE_CANCEL");
    } else {
        engine::log("======== #101-1 purchaseFlowCallBack state:STORE_STATE_ERROR");
    }
    // Listeners and their registration live on the game thread.
    engine::GameThreadQueue::getInstance().post([state] { StoreHandler_android::getInstance()->callBackFunc(state); });
}
