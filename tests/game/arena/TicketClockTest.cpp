// The arena tickets' refill and the countdown's text, from the clock's figures.
#include "arena/rules/TicketClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds TicketClock stored counts and start times and compares the tickets, the wait and the rows
// to write with worked figures. One ticket falls due every 600 s up to a hand of three, and a
// stored count above three reads as three.
constexpr std::time_t kNow = 1700000000;

TEST(TicketClockTest, RefillsDueTicketsAndFindsTheNextOne)
{
    struct Case {
        const char* what;
        int stamina;
        // Negative when the stored start lies ahead of now: at -300 the next ticket is 300 + 600 =
        // 900 s away.
        int consumedAgo; // seconds before now
        int tickets;
        int remaining;
        // Each write pairs a new count with the moment that ticket fell due. From none, 1500 s
        // ago, they fall at now - 900 and now - 300, leaving 300 s to the third.
        std::vector<TicketClock::Write> writes;
    } cases[] = {
        {"full hand", 3, 5000, 3, 0, {}},
        {"stored 5", 5, 0, 3, 0, {}},
        {"none, started 1500 s ago", 0, 1500, 2, 300, {{1, int(kNow) - 900}, {2, int(kNow) - 300}}},
        {"one, started 1500 s ago", 1, 1500, 3, 0, {{2, int(kNow) - 900}, {3, int(kNow) - 300}}},
        {"two, spent just now", 2, 0, 2, 600, {}},
        {"two, the clock set back 300 s", 2, -300, 2, 900, {}},
        {"one, due this second", 1, 600, 2, 600, {{2, int(kNow)}}},
        {"none, a clock never started", 0, int(kNow), 3, 0, {{1, 600}, {2, 1200}, {3, 1800}}},
    };
    for (const Case& c : cases) {
        const TicketClock::Refill refill = TicketClock::refill(c.stamina, int(kNow) - c.consumedAgo, kNow);
        EXPECT_EQ(refill.tickets, c.tickets) << c.what;
        EXPECT_EQ(refill.remaining, c.remaining) << c.what;
        // With a full hand nothing is running, so the due time is 0 rather than now.
        EXPECT_EQ(refill.due, c.remaining ? int(kNow) + c.remaining : 0) << c.what;
        // Asserted, because the loop below indexes both lists by the expected length.
        ASSERT_EQ(refill.writes.size(), c.writes.size()) << c.what;
        for (std::size_t i = 0; i < c.writes.size(); ++i) {
            EXPECT_EQ(refill.writes[i].tickets, c.writes[i].tickets) << c.what << " write " << i;
            EXPECT_EQ(refill.writes[i].consumed, c.writes[i].consumed) << c.what << " write " << i;
        }
    }
}

TEST(TicketClockTest, CountdownReadsMinutesAndTwoDigitSeconds)
{
    struct Case {
        int remaining;
        const char* text;
    } cases[] = {{0, "0:00"}, {9, "0:09"}, {65, "1:05"}, {300, "5:00"}, {599, "9:59"}, {600, "10:00"}, {900, "15:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(TicketClock::countdownText(c.remaining), c.text) << c.remaining;
}

} // namespace
