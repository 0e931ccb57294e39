#pragma once

class StoreHandler;

// The process-wide receiver of the host's purchase results: hands each one, on the game
// thread, to the registered listener.
class StoreHandler_android {
public:
    StoreHandler_android();
    virtual ~StoreHandler_android();
    StoreHandler_android(const StoreHandler_android&) = delete;
    StoreHandler_android& operator=(const StoreHandler_android&) = delete;

    // The first instance made; one is made when there is none.
    static StoreHandler_android* getInstance();
    // Binds the host class's native purchaseFlowCallBack; call once after the VM is up.
    // False (logged) when the host class or its native declaration is missing.
    static bool registerNatives();

    void setCallBack(StoreHandler* listener);
    // Passes state to the registered listener; dropped (logged) when none is registered.
    virtual void callBackFunc(int state);

    static StoreHandler_android* myInstance;
    static StoreHandler* handler;
};

// The host's purchase result (1 completed, 2 cancelled, anything else an error), from any
// thread: logged and mapped there, delivered on the game thread at the next frame.
void purchaseFlowCallBack(int hostResult);
