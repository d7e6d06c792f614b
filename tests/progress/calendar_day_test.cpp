/*
 * Checks how CalendarDay reads, writes, counts and steps through dates. Text goes in through
 * Parse, which gives an empty optional for a day that does not exist or is not written as four,
 * two and two digits with dashes, and comes back through ToString. Day numbers and Next are then
 * checked against each other over three centuries. The last test replaces the day that the static
 * Today reports, so it has to hand the clock back before it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "progress/CalendarDay.h"

namespace velmora::testing {
namespace {

TEST(CalendarDayTest, ReadsOnlyDaysThatExist) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A century year is a leap year only when 400 divides it, so 2000-02-29 is read and 1900-02-29
    // is refused. The year 0 does not exist here, and a sign in place of a digit is refused too.
    const Case cases[] = {
        {"2027-01-02", true},  {"2024-02-29", true},   {"2000-02-29", true},  {"0001-01-01", true},
        {"9999-12-31", true},  {"2023-02-29", false},  {"1900-02-29", false}, {"2027-04-31", false},
        {"2027-13-01", false}, {"2027-00-10", false},  {"2027-01-00", false}, {"0000-01-01", false},
        {"2027-1-02", false},  {"2027-01-02x", false}, {"2027/01/02", false}, {"+027-01-02", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<CalendarDay> day = CalendarDay::Parse(c.text);
        ASSERT_EQ(day.has_value(), c.valid);
        if (day) {
            EXPECT_EQ(day->ToString(), c.text) << "reads back as it was written";
        }
    }
}

TEST(CalendarDayTest, CountsDaysFromTheFirstOf1970) {
    struct Case {
        const char* text;
        std::int64_t number;
    };
    const Case cases[] = {
        {"1970-01-01", 0},       {"1969-12-31", -1},    {"2000-03-01", 11017},
        {"2024-02-29", 19782},   {"2027-01-02", 20820}, {"0001-01-01", -719162},
        {"9999-12-31", 2932896},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CalendarDay day = CalendarDay::Parse(c.text).value();
        EXPECT_EQ(day.DayNumber(), c.number);
        EXPECT_EQ(CalendarDay::FromDayNumber(c.number), day);
    }
}

// Every day of the years the game can meet follows the one before: the month and year roll over
// where the calendar says, and the count goes back to the same day.
TEST(CalendarDayTest, EveryDayFollowsTheOneBefore) {
    CalendarDay day = CalendarDay::Parse("1900-01-01").value();
    for (std::int64_t number = day.DayNumber(); day.year < 2200; ++number) {
        ASSERT_EQ(day.DayNumber(), number) << day.ToString();
        const CalendarDay next = day.Next();
        ASSERT_LT(day, next);
        ASSERT_TRUE(CalendarDay::Parse(next.ToString())) << next.ToString();
        const bool sameMonth = next.year == day.year && next.month == day.month;
        // Either the day goes up by one within its month or it starts again at 1: 1900-02-28 must
        // be followed by day 1, since 1900 had no 29th.
        ASSERT_EQ(next.day, sameMonth ? day.day + 1 : 1) << day.ToString();
        day = next;
    }
}

TEST(CalendarDayTest, TodayIsTheClocksUnlessFixed) {
    const CalendarDay clock = CalendarDay::Today();
    EXPECT_GE(clock.year, 2024);
    CalendarDay::SetToday(CalendarDay::Parse("2031-07-15"));
    EXPECT_EQ(CalendarDay::Today().ToString(), "2031-07-15");
    CalendarDay::SetToday(std::nullopt);
    EXPECT_GE(CalendarDay::Today(), clock);
}

}  // namespace
}  // namespace velmora::testing
