#pragma once

#include <string>

namespace engine {
class Node;
}

// The town's ads: no banner is shown; the web view hands every address to the host.
class AdManager {
public:
    AdManager() = delete;

    static void showAdBanner();
    static void showAdWebView(const std::string& url, engine::Node* parent);
};
