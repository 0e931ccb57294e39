#pragma once

#include <string>

// Server base addresses from the configuration, with defaults pointing at the local servers.
class ServerConfig {
public:
    // Scheme, host, port and a closing "/".
    static std::string resourceServer();
    // Scheme, host and port, no closing "/".
    static std::string termsServer();
    static std::string adServer();
    static std::string rankingServer();
};
