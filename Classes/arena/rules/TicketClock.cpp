/*
 * Works out which tickets have come due since the clock started, leaving it to the caller to store
 * the listed writes.
 */
#include "arena/rules/TicketClock.h"

#include <algorithm>
#include <cstdio>

TicketClock::Refill TicketClock::refill(int stamina, int consumed, std::time_t now)
{
    Refill result;
    result.tickets = std::min(stamina, MAX_TICKETS);
    const int missing = MAX_TICKETS - result.tickets;
    // With 1 ticket, a clock at 1000 and now 1700, the ticket due at 1600 is added and the next,
    // due at 2200, leaves 500 s.
    for (int i = 0; i < missing; ++i) {
        const int due = consumed + REFILL_SECONDS;
        if (due > now) {
            result.remaining = static_cast<int>(due - now);
            result.due = due;
            break;
        }
        ++result.tickets;
        consumed = due;
        result.writes.push_back({result.tickets, consumed});
    }
    return result;
}

std::string TicketClock::countdownText(int remaining)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", remaining / 60, remaining % 60);
    return text;
}
