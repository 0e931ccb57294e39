#pragma once

#include <string>

namespace kesh {

// The town's reminders, scheduled and cancelled by the host activity.
class LocalNotification {
public:
    LocalNotification() = delete;

    // The host shows text `seconds` from now under `id`; nothing happens without the host.
    static void show(std::string text, int seconds, int id);
    static void cancel(int id);
};

} // namespace kesh
