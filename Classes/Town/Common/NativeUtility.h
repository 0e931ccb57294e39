#pragma once

#include <string>

namespace kesh {

// Told the button the player chose in a host alert.
class AlertBoxCallback {
public:
    virtual void onAlertBoxResult(int result) = 0;
    virtual ~AlertBoxCallback() = default;
};

// Told that the host's share sheet is done.
class NativeUtilityTweetCallback {
public:
    virtual void onTweeted() = 0;
    virtual ~NativeUtilityTweetCallback() = default;
};

struct _alert {
    std::string title;
    std::string message;
    std::string cancelButton;
    std::string okButton;
    std::string otherButton;
};

// The town's further host calls. A callback belongs to its slot from registration until it
// is called or replaced. The host answers on a thread of its own; its answer is handed to
// the game thread before a slot is touched.
class NativeUtility {
public:
    NativeUtility() = delete;

    static void showAlert(const _alert& alert, AlertBoxCallback* callback);
    static void openUrl(const char* url);
    static void tweet(const char* text, const char* image, NativeUtilityTweetCallback* callback);
    static void setAutoLock(bool enabled);

    // Binds the host's onAlertBoxResult and onTweeted to the two slots.
    static bool registerNatives();
    // The host's answers, from any thread.
    static void onAlertBoxResult(int result);
    static void onTweeted();
};

} // namespace kesh
