#pragma once

#include "models/json_reader.h"

#include <QString>

#include <chrono>
#include <optional>

namespace velmoria {

// A moment with microsecond precision, as saves and game states record it.
using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

// Reads ISO 8601: a date alone ("2025-04-01", local midnight) or a date and time with an
// optional fraction of a second ("2025-04-01T09:30:00.123456"), local unless followed by "Z" or
// an offset ("+09:00"). Nothing for any other text, an impossible date, or an instant outside the
// years -32767 to 32767 (UTC): every instant read is written back as text that reads the same.
std::optional<TimePoint> parseIsoDateTime(const QString& text);

// Local time without a zone: milliseconds always, microseconds when not zero
// ("2025-04-01T09:30:00.000", "2025-04-01T09:30:00.123456").
QString formatIsoDateTime(TimePoint time);

namespace json {
TimePoint toDateTime(const Json& value, std::string_view key);
TimePoint requireDateTime(const Json& object, std::string_view key);
std::optional<TimePoint> optionalDateTime(const Json& object, std::string_view key);
} // namespace json

} // namespace velmoria
