#pragma once

#include <string>

// Typed calls of the host activity's static methods. A missing host class or method makes no
// call and answers the default ("", 1.0), without a log line.
class NativeBridge {
public:
    static std::string getUUID();
    static void showAlert(const std::string& title, const std::string& message,
                          const std::string& button);
    static void openStore();
    static void setLocalNotification(const std::string& message, int delaySeconds, int id);
    static void cancelLocalNotification(int id);
    static float getDensity();
    static void mkResourceDir(const std::string& path);
};
