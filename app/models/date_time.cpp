#include "date_time.h"

#include <QRegularExpression>

#include <ctime>

namespace velmoria {

namespace {

using namespace std::chrono;

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Seconds since the epoch of a wall-clock time in the machine's zone.
std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::int64_t(std::mktime(&fields));
}

std::int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                       std::chrono::day(unsigned(day))};
    return date.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
}

} // namespace

std::optional<TimePoint> parseIsoDateTime(const QString& text)
{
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
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;

    // Digits past the sixth are below a microsecond and dropped.
    const QString fraction = match.captured(7).left(6).leftJustified(6, u'0');
    const std::int64_t micros = fraction.toLongLong();

    std::int64_t seconds = 0;
    if (!match.captured(8).isEmpty()) {
        seconds = utcSeconds(year, month, day, hour, minute, second);
    } else if (!match.captured(9).isEmpty()) {
        const int offsetHours = match.captured(10).toInt();
        const int offsetMinutes = match.captured(11).isEmpty() ? 0 : match.captured(11).toInt();
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        const std::int64_t offset = (offsetHours * 60LL + offsetMinutes) * 60;
        seconds = utcSeconds(year, month, day, hour, minute, second) -
                  (match.captured(9) == u'+' ? offset : -offset);
    } else {
        seconds = localSeconds(year, month, day, hour, minute, second);
    }
    return TimePoint(microseconds(seconds * 1'000'000 + micros));
}

QString formatIsoDateTime(TimePoint time)
{
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto micros = (time - seconds).count();
    const std::time_t whole = std::time_t(seconds.time_since_epoch().count());
    std::tm local{};
    localtime_r(&whole, &local);

    const int year = local.tm_year + 1900;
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
    throw FormatException(QStringLiteral("\"%1\" is not an ISO 8601 date: \"%2\"")
                              .arg(QString::fromUtf8(key.data(), qsizetype(key.size())), text));
}

TimePoint requireDateTime(const Json& object, std::string_view key)
{
    return toDateTime(require(object, key), key);
}

std::optional<TimePoint> optionalDateTime(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toDateTime(*value, key);
    return std::nullopt;
}

} // namespace json

} // namespace velmoria
