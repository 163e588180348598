#pragma once

#include "models/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace velmoria {

// Keeps the keys in the order of the text and tells 30 from 30.0.
using Json = nlohmann::ordered_json;

namespace json {

// Limits on every JSON text read, so that hostile input costs a clear error and nothing more.
inline constexpr qsizetype maxTextBytes = 32 * 1024 * 1024;
inline constexpr int maxDepth = 64;

// Decodes a UTF-8 JSON text; any malformed, oversized or too deeply nested text fails with a
// FormatException, one the parser finds with its line and column ("1e400" among them).
Json parse(const QByteArray& text);
// Like parse, and the top level must be an object.
Json parseObject(const QByteArray& text);

// Compact UTF-8 text.
QByteArray write(const Json& value);

// The value under key, or null when the key is absent or its value is null ("not given").
// The object itself must be a JSON object.
const Json* find(const Json& object, std::string_view key);
bool has(const Json& object, std::string_view key);

// The value under a required key: absent or null fails naming the key.
const Json& require(const Json& object, std::string_view key);

// Value conversions. `key` names the value in the failure ("max_days", "choices[2]").
int toInt(const Json& value, std::string_view key);
std::int64_t toInt64(const Json& value, std::string_view key);
double toReal(const Json& value, std::string_view key);
bool toBool(const Json& value, std::string_view key);
QString toString(const Json& value, std::string_view key);
const Json& toObject(const Json& value, std::string_view key);
const Json& toArray(const Json& value, std::string_view key);
QStringList toStringList(const Json& value, std::string_view key);

// Required keys.
int requireInt(const Json& object, std::string_view key);
std::int64_t requireInt64(const Json& object, std::string_view key);
double requireReal(const Json& object, std::string_view key);
bool requireBool(const Json& object, std::string_view key);
QString requireString(const Json& object, std::string_view key);
const Json& requireObject(const Json& object, std::string_view key);
const Json& requireArray(const Json& object, std::string_view key);

// Optional keys: absent or null gives nothing; a present value of the wrong type fails.
std::optional<int> optionalInt(const Json& object, std::string_view key);
std::optional<std::int64_t> optionalInt64(const Json& object, std::string_view key);
std::optional<double> optionalReal(const Json& object, std::string_view key);
std::optional<bool> optionalBool(const Json& object, std::string_view key);
std::optional<QString> optionalString(const Json& object, std::string_view key);
const Json* optionalObject(const Json& object, std::string_view key);
const Json* optionalArray(const Json& object, std::string_view key);
std::optional<QStringList> optionalStringList(const Json& object, std::string_view key);

// Optional keys with a default.
int intOr(const Json& object, std::string_view key, int fallback);
double realOr(const Json& object, std::string_view key, double fallback);
bool boolOr(const Json& object, std::string_view key, bool fallback);
QString stringOr(const Json& object, std::string_view key, const QString& fallback);
QStringList stringListOr(const Json& object, std::string_view key,
                         const QStringList& fallback = {});

// "key[index]", for naming an element in a failure.
std::string elementKey(std::string_view key, std::size_t index);

// A short description of a JSON value's type for messages ("a real number", "null").
QString describe(const Json& value);

} // namespace json
} // namespace velmoria

// Lets a QString or a QStringList be assigned to a JSON value, and read from one strictly.
namespace nlohmann {
template<>
struct adl_serializer<QString, void> {
    static void to_json(ordered_json& json, const QString& text) { json = text.toStdString(); }
    static void from_json(const ordered_json& json, QString& text)
    {
        text = velmoria::json::toString(json, "value");
    }
};

template<>
struct adl_serializer<QStringList, void> {
    static void to_json(ordered_json& json, const QStringList& list)
    {
        json = ordered_json::array();
        for (const QString& text : list)
            json.push_back(text.toStdString());
    }
};
} // namespace nlohmann
