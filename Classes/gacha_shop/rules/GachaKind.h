#pragma once

#include <string>
#include <vector>

// What one of the thirteen gacha kinds is: 1 normal, 2 normal eleven-draw, 3 special (crystals),
// 4 to 8 the attribute gachas 1 to 5, 9 to 13 their eleven-draws.
struct GachaKind {
    enum class Currency { Diamond, Crystal };
    struct Tab {
        std::string picture;
        float x = 0; // share of the footer's width
        bool enabled = true;
        int opens = 1;
    };

    static constexpr int FIRST = 1;
    static constexpr int LAST = 13;

    // Any other number is read as kind 1.
    static GachaKind of(int kind);

    int kind = 1;
    int attribute = 0; // 1 to 5 on kinds 4 to 13
    bool eleven = false;
    Currency currency = Currency::Diamond;
    int price = 10;
    std::string background;
    int titleText = 0;
    std::string drawButton;
    std::string fanIcon;
    std::string drawTable;
    std::string featuredTable;
    std::string screenPath; // reported to the host's analytics
    std::string eventAction;

    // The draw button takes touches only while the balance covers the price.
    bool affordable(int balance) const { return balance >= price; }
    // The footer's kind tabs in the order they are added (a later one lies above).
    std::vector<Tab> tabs() const;
};
