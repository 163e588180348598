// The reads of an object's key, required, optional or with a default, built on find, require and
// the value conversions; and the name of a list's element in a failure.
#include "json_reader.h"

namespace velmoria::json {

// The key goes in twice, first to find the value and then to name it in a failure. Only an integer
// that fits an int passes: 30 is read, while 30.0 and 3000000000 both fail.
int requireInt(const Json& object, std::string_view key)
{
    return toInt(require(object, key), key);
}

std::int64_t requireInt64(const Json& object, std::string_view key)
{
    return toInt64(require(object, key), key);
}

// An integer is accepted as well, so 3 reads as 3.0; a number written as text fails.
double requireReal(const Json& object, std::string_view key)
{
    return toReal(require(object, key), key);
}

bool requireBool(const Json& object, std::string_view key)
{
    return toBool(require(object, key), key);
}

QString requireString(const Json& object, std::string_view key)
{
    return toString(require(object, key), key);
}

// The reference points into the object given, so that object must outlive it and stay unchanged
// while it is used. An empty object passes.
const Json& requireObject(const Json& object, std::string_view key)
{
    return toObject(require(object, key), key);
}

const Json& requireArray(const Json& object, std::string_view key)
{
    return toArray(require(object, key), key);
}

// Since find reports a null value as absent, {"k": null} and {} both give nothing here, while
// {"k": "5"} throws instead of being passed over.
std::optional<int> optionalInt(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toInt(*value, key);
    return std::nullopt;
}

std::optional<std::int64_t> optionalInt64(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toInt64(*value, key);
    return std::nullopt;
}

std::optional<double> optionalReal(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toReal(*value, key);
    return std::nullopt;
}

std::optional<bool> optionalBool(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toBool(*value, key);
    return std::nullopt;
}

std::optional<QString> optionalString(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toString(*value, key);
    return std::nullopt;
}

// The pointer refers to the value inside the given object and owns nothing; null means there is no
// such value, never that it had the wrong type.
const Json* optionalObject(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return &toObject(*value, key);
    return nullptr;
}

const Json* optionalArray(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return &toArray(*value, key);
    return nullptr;
}

std::optional<QStringList> optionalStringList(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toStringList(*value, key);
    return std::nullopt;
}

// The fallback stands in only for an absent or null value. A value of the wrong type or out of
// range still throws, so a mistake in the data is not hidden by the default.
int intOr(const Json& object, std::string_view key, int fallback)
{
    return optionalInt(object, key).value_or(fallback);
}

double realOr(const Json& object, std::string_view key, double fallback)
{
    return optionalReal(object, key).value_or(fallback);
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    return optionalBool(object, key).value_or(fallback);
}

// A present "" is kept and does not give way to the fallback.
QString stringOr(const Json& object, std::string_view key, const QString& fallback)
{
    return optionalString(object, key).value_or(fallback);
}

// A present [] is kept as an empty list, and one element that is not a text fails the whole read.
QStringList stringListOr(const Json& object, std::string_view key, const QStringList& fallback)
{
    return optionalStringList(object, key).value_or(fallback);
}

std::string elementKey(std::string_view key, std::size_t index)
{
    return std::string(key) + '[' + std::to_string(index) + ']';
}

} // namespace velmoria::json
