/*
 * Converts between ISO 8601 text and time points in microseconds. parseIsoDateTime matches the
 * text, checks the range of its fields and turns them into seconds since the epoch, by its own
 * calendar arithmetic for UTC or an offset and through mktime for local time; timePoint then
 * refuses instants out of range. formatIsoDateTime goes the other way, through the machine's zone.
 * The functions in json wrap the parser and turn its empty result into a FormatException that
 * names the key.
 */
#include "date_time.h"

#include <QRegularExpression>

#include <ctime>

namespace velmoria {

namespace {

using namespace std::chrono;

// 2000 is a leap year, 1900 is not. The sign of the year makes no difference to these remainders.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table. parseIsoDateTime tests the month earlier in
// the same condition, and that order must stay.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Seconds since the epoch of a wall-clock time in the machine's zone; nothing when the C library
// cannot place it (mktime leaves tm_wday alone only when it fails).
std::optional<std::int64_t> localSeconds(int year, int month, int day, int hour, int minute,
                                         int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value leaves it to the C library to find out whether daylight saving time
    // applies.
    fields.tm_isdst = -1;
    // The result of mktime cannot show a failure by itself: -1 is also the valid second just
    // before the epoch.
    fields.tm_wday = -1;
    const std::time_t seconds = std::mktime(&fields);
    if (fields.tm_wday < 0)
        return std::nullopt;
    return std::int64_t(seconds);
}

// Days since 1970-01-01 of a proleptic Gregorian date, for any year of six digits (std::chrono's
// year stops at 32767).
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Integer division cuts towards zero, so negative years are shifted first to round down: year
    // -1 gives era -1 and year 399 of that era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Days since 1 March. For 1 April the month index is 1, and (153 + 2) / 5 gives the 31 days of
    // March.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 years. For 1970-01-01 the era is 4 and the day of the
    // era 135080, together 719468, so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return daysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second;
}

// The instants whose calendar date std::chrono can name (years -32767 to 32767): every
// writer of dates turns those back into the same text, the UTC one through year_month_day.
// Far inside what a microsecond count holds, so no sum below can overflow.
constexpr std::int64_t earliestSecond =
    sys_seconds(sys_days(year::min() / January / 1)).time_since_epoch().count();
// The start of the day after the last date, less one second.
constexpr std::int64_t latestSecond =
    sys_seconds(sys_days(year::max() / December / 31) + days(1)).time_since_epoch().count() - 1;

// The time point of whole seconds and microseconds; nothing outside the instants above.
std::optional<TimePoint> timePoint(std::int64_t wholeSeconds, std::int64_t micros)
{
    if (wholeSeconds < earliestSecond || wholeSeconds > latestSecond)
        return std::nullopt;
    return TimePoint(microseconds(wholeSeconds * 1'000'000 + micros));
}

} // namespace

std::optional<TimePoint> parseIsoDateTime(const QString& text)
{
    // Groups 1 to 3 hold the date, 4 to 7 the time and its fraction, 8 the "Z", 9 to 11 the
    // offset. The separators are optional, so "20250401T0930" is read too, but a zone can only
    // follow a time.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"((?: ?([zZ])| ?([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    // Hour 24 and a leap second written as 60 are refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;

    // Digits past the sixth are below a microsecond and dropped.
    const QString fraction = match.captured(7).left(6).leftJustified(6, u'0');
    // The padding gives the digits their place: ".5" became "500000", half a second, and a missing
    // fraction "000000".
    const std::int64_t micros = fraction.toLongLong();

    std::int64_t seconds = 0;
    if (!match.captured(8).isEmpty()) {
        seconds = utcSeconds(year, month, day, hour, minute, second);
    } else if (!match.captured(9).isEmpty()) {
        const int offsetHours = match.captured(10).toInt();
        const int offsetMinutes = match.captured(11).isEmpty() ? 0 : match.captured(11).toInt();
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // A clock ahead of UTC is brought back by its offset: 09:00+09:00 is 00:00 UTC.
        const std::int64_t offset = (offsetHours * 60LL + offsetMinutes) * 60;
        seconds = utcSeconds(year, month, day, hour, minute, second) -
                  (match.captured(9) == u'+' ? offset : -offset);
    } else if (const auto local = localSeconds(year, month, day, hour, minute, second)) {
        seconds = *local;
    } else {
        return std::nullopt;
    }
    return timePoint(seconds, micros);
}

QString formatIsoDateTime(TimePoint time)
{
    // Rounding down, not towards zero, keeps micros from 0 to 999999 before 1970 as well: one
    // microsecond before the epoch is second -1 and micros 999999.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto micros = (time - seconds).count();
    const std::time_t whole = std::time_t(seconds.time_since_epoch().count());
    std::tm local{};
    localtime_r(&whole, &local);

    const int year = local.tm_year + 1900;
    // Years outside 0 to 9999 get a sign and six digits, -5 becoming "-000005", a form the
    // parser's pattern accepts.
    const QString yearText =
        year >= 0 && year <= 9999
            ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
            : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                  QStringLiteral("%1").arg(std::abs(year), 6, 10, QLatin1Char('0'));
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    QString result = yearText + u'-' + two(local.tm_mon + 1) + u'-' + two(local.tm_mday) + u'T' +
                     two(local.tm_hour) + u':' + two(local.tm_min) + u':' + two(local.tm_sec) +
                     u'.' + QStringLiteral("%1").arg(micros / 1000, 3, 10, QLatin1Char('0'));
    // For 123007 the "123" is already written and "007" follows; without the padding it would read
    // as 1237.
    if (micros % 1000 != 0)
        result += QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
    return result;
}

namespace json {

TimePoint toDateTime(const Json& value, std::string_view key)
{
    const QString text = toString(value, key);
    if (auto time = parseIsoDateTime(text))
        return *time;
    throw FormatException(
        QStringLiteral("\"%1\" is not an ISO 8601 date within the years -32767 to 32767: \"%2\"")
            .arg(QString::fromUtf8(key.data(), qsizetype(key.size())), text));
}

TimePoint requireDateTime(const Json& object, std::string_view key)
{
    return toDateTime(require(object, key), key);
}

std::optional<TimePoint> optionalDateTime(const Json& object, std::string_view key)
{
    // A value that is found but is no valid date still throws.
    if (const Json* value = find(object, key))
        return toDateTime(*value, key);
    return std::nullopt;
}

} // namespace json

} // namespace velmoria
