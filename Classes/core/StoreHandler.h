#pragma once

#include <string>

// Purchase states handed to a listener's callBackFunc.
constexpr int STORE_STATE_FINISH = 1;
constexpr int STORE_STATE_CANCEL = 3;
constexpr int STORE_STATE_ERROR = 4;

// Base of a purchase listener (the shop) and the start of a purchase in the host's store.
class StoreHandler {
public:
    StoreHandler() = default;
    // A listener that goes away while registered unregisters itself, so a late result never
    // reaches a destroyed object.
    virtual ~StoreHandler();
    StoreHandler(const StoreHandler&) = delete;
    StoreHandler& operator=(const StoreHandler&) = delete;

    // The purchase state of a finished flow, on the game thread.
    virtual void callBackFunc(int state);

    static bool canMakePayments();
    // Makes listener the one the host's result goes to; null unregisters. Game thread only.
    static void setCallBack(StoreHandler* listener);

    // Asks the host to start its purchase flow for productId.
    void productRequestStart(const std::string& productId);

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
