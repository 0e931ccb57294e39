#pragma once

#include <string>

namespace host {

// Brings the host up at every app start.
class HostRuntime {
public:
    // Starts the VM when needed, calls the host class's init(writableDir) and, when
    // "store_outcome" is configured, its setStoreOutcome. False (logged) when the VM, the class
    // or init is missing.
    static bool start(const std::string& writableDir);

    // "store_outcome" as the host's code: a number, or one of "pending", "bought", "restored",
    // "cancelled", "error"; -1 when unset or unknown.
    static int storeOutcomeFromConfiguration();
};

} // namespace host
