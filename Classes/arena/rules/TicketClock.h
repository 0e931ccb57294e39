#pragma once

#include <ctime>
#include <string>
#include <vector>

// The arena tickets' refill: at most three are held, and while some are missing the k-th
// missing one is due k × 600 s after the clock started. A due ticket moves the clock forward
// by exactly 600 s, so tickets that came while the screen was closed are all counted.
class TicketClock {
public:
    TicketClock() = delete;

    static constexpr int MAX_TICKETS = 3;
    static constexpr int REFILL_SECONDS = 600;

    struct Write {
        int tickets = 0;
        int consumed = 0;
    };
    struct Refill {
        int tickets = 0;            // held after the refill, at most MAX_TICKETS
        int remaining = 0;          // seconds to the next ticket, 0 when none is pending
        int due = 0;                // when the next ticket comes; 0 when none is pending
        std::vector<Write> writes;  // one per ticket added, in order
    };

    static Refill refill(int stamina, int consumed, std::time_t now);
    // "m:ss", the minutes unpadded.
    static std::string countdownText(int remaining);
};
