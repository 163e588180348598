/*
 * Tests reading ISO 8601 text into microsecond instants and writing them back. The fixture fixes
 * the process time zone before a test body runs and restores the earlier one afterwards, so text
 * without a zone has one known meaning. Expected instants come from utc(), which passes through
 * neither the parser nor the formatter. The tables cover accepted, refused and written forms, then
 * access by JSON key and the two ends of the calendar.
 */
#include "helpers/qt_printing.h"
#include "models/date_time.h"
#include "models/mod_metadata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace velmoria {
namespace {

using namespace std::chrono;

// Local time is fixed to UTC+9 (no daylight saving) for the duration of each test.
class DateTime : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            previous_ = tz;
        // POSIX zone text counts hours west of UTC, so -9 puts local time nine hours ahead: 00:30
        // UTC reads as 09:30. The 1 lets it replace a TZ that is already set.
        setenv("TZ", "JST-9", 1);
        // The C library keeps its own copy of the zone, which a change of the environment alone
        // need not refresh.
        tzset();
    }
    void TearDown() override
    {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Holds a copy because the text getenv returns may not outlive the setenv call; empty means TZ
    // was not set.
    std::optional<std::string> previous_;
};

TimePoint utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int us = 0)
{
    return TimePoint(sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) +
                     microseconds(us));
}

TEST_F(DateTime, ReadsTheIsoForms)
{
    // Text without a zone is local, so 2025-04-01 alone is midnight at +09:00, or 15:00 UTC the
    // day before. An offset is subtracted: 09:30 at -01:30 gives 11:00 UTC. A seventh fraction
    // digit is cut, not rounded, so .1234569 ends in 123456.
    const struct {
        const char* text;
        TimePoint expected;
    } cases[] = {
        {"2025-04-01", utc(2025, 3, 31, 15, 0, 0)},
        {"2025-04-01T09:30:00", utc(2025, 4, 1, 0, 30, 0)},
        {"2025-04-01 09:30", utc(2025, 4, 1, 0, 30, 0)},
        {"20250401T093000", utc(2025, 4, 1, 0, 30, 0)},
        {"2025-04-01T09:30:00.5", utc(2025, 4, 1, 0, 30, 0, 500000)},
        {"2025-04-01T09:30:00.123456", utc(2025, 4, 1, 0, 30, 0, 123456)},
        {"2025-04-01T09:30:00.1234569", utc(2025, 4, 1, 0, 30, 0, 123456)},
        {"2025-04-01T09:30:00Z", utc(2025, 4, 1, 9, 30, 0)},
        {"2025-04-01T09:30:00.000001z", utc(2025, 4, 1, 9, 30, 0, 1)},
        {"2025-04-01T09:30:00+09:00", utc(2025, 4, 1, 0, 30, 0)},
        {"2025-04-01T09:30:00-0130", utc(2025, 4, 1, 11, 0, 0)},
        {"2024-02-29T00:00:00Z", utc(2024, 2, 29, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseIsoDateTime(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->time_since_epoch().count(), c.expected.time_since_epoch().count());
    }
}

TEST_F(DateTime, RefusesWhatIsNoDate)
{
    // The day must exist (2025 has no 29 February), 24:00 is not a time, and a zone needs a time
    // before it. Padding zeros may not be left out and a leading space is not trimmed.
    for (const char* text : {"", "yesterday", "2025-13-01", "2025-02-29", "2025-04-31",
                             "2025-04-01T24:00", "2025-04-01T09:60", "2025-04-01Z",
                             "2025-04-01T09:30:00+25:00", "2025-4-1", " 2025-04-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseIsoDateTime(QString::fromLatin1(text)).has_value());
    }
}

TEST_F(DateTime, WritesLocalTimeWithMillisecondsAndMicrosecondsWhenNotZero)
{
    // Three more digits appear only when the microseconds below the millisecond are not zero:
    // 123000 gives .123 but 1 gives .000001. The last row lies before 1970, where the count is
    // negative, and its fraction must still read as .999999.
    const struct {
        TimePoint time;
        const char* expected;
    } cases[] = {
        {utc(2025, 4, 1, 0, 30, 0), "2025-04-01T09:30:00.000"},
        {utc(2025, 4, 1, 0, 30, 0, 123000), "2025-04-01T09:30:00.123"},
        {utc(2025, 4, 1, 0, 30, 0, 123456), "2025-04-01T09:30:00.123456"},
        {utc(2025, 4, 1, 0, 30, 0, 1), "2025-04-01T09:30:00.000001"},
        {utc(2025, 12, 31, 15, 0, 0), "2026-01-01T00:00:00.000"},
        {utc(1969, 12, 31, 14, 59, 59, 999999), "1969-12-31T23:59:59.999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatIsoDateTime(c.time), c.expected);
    }
}

TEST_F(DateTime, RoundTripsExactlyToTheMicrosecond)
{
    const TimePoint time = utc(2025, 7, 7, 3, 4, 5, 678901);
    EXPECT_EQ(parseIsoDateTime(formatIsoDateTime(time)), time);

    const Json object = {{"saved_at", formatIsoDateTime(time).toStdString()}, {"bad", "soon"}};
    EXPECT_EQ(json::requireDateTime(object, "saved_at"), time);
    EXPECT_EQ(json::optionalDateTime(object, "absent"), std::nullopt);
    EXPECT_THROW(json::requireDateTime(object, "bad"), FormatException);
}

// Years beyond std::chrono's calendar (-32767 to 32767) were multiplied out of range, or cut to a
// short with "Z" or an offset; they are refused as no date, by their key.
TEST_F(DateTime, RefusesInstantsBeyondTheCalendarNamingTheKey)
{
    // Some rows have a valid year in the text and leave the calendar only once the offset is
    // applied: 23:59:59 at -00:01 on the last day is 00:00:59 UTC in year 32768. The last row is
    // local midnight, nine hours before the first UTC instant.
    for (const char* text :
         {"+999999-01-01", "-999999-12-31", "+999999-01-01T00:00:00Z", "-999999-12-31T23:59:59Z",
          "+999999-01-01T00:00:00+09:00", "-999999-12-31T23:59:59-23:59", "+294247-01-10T04:00:54Z",
          "-290308-12-21T19:59:05Z", "+040000-01-01T00:00:00Z", "+032768-01-01T00:00:00Z",
          "+032767-12-31T23:59:59-00:01", "-032768-12-31T23:59:59Z", "-032767-01-01T00:00:00+00:01",
          "-032767-01-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseIsoDateTime(QString::fromLatin1(text)).has_value());
        for (const char* key : {"created_date", "saved_at"}) {
            const Json object = {{key, text}};
            try {
                json::requireDateTime(object, key);
                ADD_FAILURE() << "read " << key;
            } catch (const FormatException& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("\"%1\"").arg(key)))
                    << e.message().toStdString();
            }
        }
    }
}

// What is read is written back, in local time and in UTC, as text that reads as the same instant.
TEST_F(DateTime, EveryAcceptedDateRoundTrips)
{
    for (const char* text :
         {"2025-04-01T09:30:00.1234569", "1970-01-01T00:00:00Z", "1969-12-31T23:59:59.999999Z",
          "0000-02-29", "-000001-03-01T12:00:00+05:30", "9999-12-31T23:59:59",
          "+010000-01-01T00:00:00", "+032767-12-31T23:59:59.999999Z",
          "+032767-12-31T23:59:59+23:59", "+032767-12-31T08:59:59.999999",
          "-032767-01-01T00:00:00Z", "-032767-01-01T00:00:00-23:59", "-032767-01-01T09:00:00"}) {
        SCOPED_TRACE(text);
        const auto time = parseIsoDateTime(QString::fromLatin1(text));
        ASSERT_TRUE(time.has_value());
        // The last instant in UTC already falls in year 32768 at +09:00, and its local text must
        // still read back.
        const QString local = formatIsoDateTime(*time);
        EXPECT_EQ(parseIsoDateTime(local), time) << local.toStdString();
        const QString utc = ModDateTime{*time, true}.toIsoString();
        EXPECT_EQ(parseIsoDateTime(utc), time) << utc.toStdString();
    }
}

} // namespace
} // namespace velmoria
