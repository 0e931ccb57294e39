#pragma once

#include <string>

// The store requests of diamond packs, kept in the player's encrypted database so that a paid
// pack is credited once and only what was bought: each tap records a request with its product
// and the pack's amounts; the store's "bought" credits that request, its "restored" too, unless
// an earlier request of the same product was never answered (the app ended while it waited):
// then that one, once.
class PurchaseLedger {
public:
    PurchaseLedger() = delete;

    enum State { OPEN = 0, CREDITED = 1, CLOSED = 2 };

    struct Credit {
        int requestId = 0; // the request credited, 0 for none
        int diamonds = 0;
        int crystals = 0;
    };

    // The new request's id; 0 (logged) when the product id is unsafe or the write failed.
    static int record(const std::string& productId, int diamonds, int crystals);
    // Credits an open request's amounts and marks it credited, in one transaction.
    static Credit creditBought(int requestId);
    // Credits the oldest open request of requestId's product made before it and closes
    // requestId; credits requestId itself when there is none. Nothing changes on a failure.
    static Credit creditRestored(int requestId);
    // A request that the store answered without a payment.
    static void close(int requestId);
    // State of a request; -1 without one.
    static int stateOf(int requestId);

    // Product ids go into SQL as text: letters, digits, '.', '_' and '-' only.
    static bool isSafeProductId(const std::string& productId);

private:
    static Credit credit(int requestId, int alsoClose);
};
