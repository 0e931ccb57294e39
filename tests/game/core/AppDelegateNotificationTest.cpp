// The application's reminders: the arena-ticket reminder's time from the saved tickets and
// the game's daily reminders, as the desktop host receives them.
#include "HostedCoreFixture.h"

#include "AppDelegate.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"

#include <string>
#include <vector>

namespace {

using hosttest::callHost;

// Calls the reminder methods of an AppDelegate directly, without launching it, and reads what the
// desktop host received. The ticket reminder is worked out from the saved player row, the first
// row of the reminder table and the clock, so tests set all three before the call. The daily
// reminders come from the table alone, and the town's reminders need neither. The fixed clock is
// put back after each test.
class AppDelegateNotification : public HostedCoreFixture {
protected:
    void TearDown() override { engine::resetClock(); }

    // Changes only the row with id 1, which must exist already. The consumed time is in seconds
    // since the epoch, like the clock it is compared with.
    void saveTickets(int stamina, long long consumed)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "user_parameter",
            "stamina = " + std::to_string(stamina) + ", stamina_consumed_time = " + std::to_string(consumed),
            "id = 1"));
    }

    // "setLocalNotification|text|delay|id" lines the host received, in order.
    static std::vector<std::string> scheduled()
    {
        std::vector<std::string> lines;
        for (const auto& call : hosttest::receivedCalls()) {
            // Finding the prefix at position 0 means the line starts with it. Cancels and the
            // town's showLocalNotification calls are left out.
            if (call.rfind("setLocalNotification|", 0) == 0)
                lines.push_back(call);
        }
        return lines;
    }

    AppDelegate mApp;
};

// Two lines, the column names and their types. Used alone it makes a table without data rows.
constexpr const char* kHeader = "type,text,seconds\nint,string,int\n";

// The expected delay is the consumed time, plus 600 s for each ticket missing from three, plus the
// row's extra seconds, minus now. With none left, 45 extra and no time passed it is 3 x 600 + 45 =
// 1845. A reminder needs a delay above zero, so one due exactly now is not sent.
TEST_F(AppDelegateNotification, TicketReminderComesWhenTheTicketsAreBack)
{
    struct Case {
        const char* what;
        int stamina;
        long long consumed;
        int extra;
        long long now;
        int delay; // -1: none
    };
    const Case cases[] = {
        // 1,000,000 + 2 x 600 = 1,001,200, 700 s after now.
        { "one ticket left", 1, 1000000, 0, 1000500, 700 },
        { "none left, used just now", 0, 2000000, 45, 2000000, 1800 + 45 },
        { "two left", 2, 3000000, 0, 3000000, 600 },
        { "three left, used long ago", 3, 1000, 0, 5000000, -1 },
        { "three left, extra still ahead", 3, 4000000, 100, 4000040, 60 },
        { "due exactly now", 1, 1000000, 0, 1001200, -1 },
        { "already past", 0, 1000000, 0, 1001801, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The host's list grows over the whole test, so it is emptied before each case. Otherwise
        // a case with no reminder would see the line of the one before.
        callHost<void>("clearReceived", "()V");
        saveTickets(c.stamina, c.consumed);
        writeCsv("local_notification", std::string(kHeader) + "1,チケット回復," + std::to_string(c.extra) + "\n");
        // The time is copied into the function, which the engine keeps after this round of the
        // loop is over.
        engine::setClock([now = c.now] { return static_cast<std::time_t>(now); });
        mApp.setStaminaNotification();
        std::vector<std::string> expected;
        if (c.delay >= 0)
            expected.push_back("setLocalNotification|チケット回復|" + std::to_string(c.delay) + "|1");
        EXPECT_EQ(scheduled(), expected);
    }
}

// The first row has type 2, yet its text is used and the reminder still goes out with id 1. The
// delay is 1800 s for three missing tickets plus the row's 10.
TEST_F(AppDelegateNotification, TicketReminderTakesTheFirstRowWhateverItsType)
{
    saveTickets(0, 1000000);
    engine::setClock([] { return static_cast<std::time_t>(1000000); });
    writeCsv("local_notification", std::string(kHeader) + "2,最初の行,10\n1,二番目,0\n");
    mApp.setStaminaNotification();
    EXPECT_EQ(scheduled(), (std::vector<std::string> { "setLocalNotification|最初の行|1810|1" }));

    // Without a data row there is no text to show, so nothing is scheduled.
    callHost<void>("clearReceived", "()V");
    writeCsv("local_notification", kHeader);
    mApp.setStaminaNotification();
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(AppDelegateNotification, TicketReminderWithoutThePlayerRowIsInThePast)
{
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_parameter", "id = 1"));
    // Stamina 0 and time 0 give 1800 s after the epoch.
    engine::setClock([] { return static_cast<std::time_t>(1700000000); });
    writeCsv("local_notification", std::string(kHeader) + "1,チケット回復,0\n");
    mApp.setStaminaNotification();
    EXPECT_TRUE(scheduled().empty());
}

// The rows go out in table order, and the type of a row is also its reminder's id. Rows of types 1
// and 4 are passed over.
TEST_F(AppDelegateNotification, DailyRemindersAreTheRowsOfTypesTwoAndThree)
{
    writeCsv("local_notification", std::string(kHeader)
                                       + "1,チケット,0\n2,ログイン,86400\n3,冒険,259200\n4,その他,5\n2,もう一度,100\n");
    mApp.setDailyNotification();
    EXPECT_EQ(scheduled(), (std::vector<std::string> {
                               "setLocalNotification|ログイン|86400|2",
                               "setLocalNotification|冒険|259200|3",
                               "setLocalNotification|もう一度|100|2",
                           }));
    // The host keeps one reminder per id: the later row of a type replaces the earlier.
    auto kept = hosttest::notifications();
    // Five rows, three calls and two kept: the second row of type 2 took the place of the first. A
    // kept line reads id, delay, text and the method that set it.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], "2|100|もう一度|setLocalNotification");
    EXPECT_EQ(kept[1], "3|259200|冒険|setLocalNotification");
}

// Both rows are of type 1, which belongs to the ticket reminder, so the daily pass has nothing to
// send.
TEST_F(AppDelegateNotification, DailyRemindersNeedRowsOfThoseTypes)
{
    writeCsv("local_notification", std::string(kHeader) + "1,チケット,0\n1,また,10\n");
    mApp.setDailyNotification();
    EXPECT_TRUE(scheduled().empty());
    // A missing table schedules nothing either.
    std::filesystem::remove(writable() + "resource/csv/local_notification.csv");
    mApp.setDailyNotification();
    EXPECT_TRUE(scheduled().empty());
}

// The two calls run back to back, so the full list shows both the order inside each and that the
// cancels cover the same ids 1 to 4. After that the host holds no reminder.
TEST_F(AppDelegateNotification, TownRemindersAndTheirCancelsGoThroughTheTownHostCalls)
{
    mApp.registerLocalNotification();
    mApp.cancelLocalNotification();
    const std::vector<std::string> expected {
        "showLocalNotification|収穫できる建物があるニャ！|36000|1",
        "showLocalNotification|今日もそよかぜ島はいい天気にゃ！遊びにきてほしいにゃ！|86400|2",
        "showLocalNotification|建物をレベルアップして、そよかぜ島を発展させよう！|259200|3",
        "showLocalNotification|ねこたちが遊びに来てくれるのを心待ちにしています！|432000|4",
        "cancelLocalNotification|1",
        "cancelLocalNotification|2",
        "cancelLocalNotification|3",
        "cancelLocalNotification|4",
    };
    EXPECT_EQ(hosttest::receivedCalls(), expected);
    EXPECT_TRUE(hosttest::notifications().empty());
}

} // namespace
