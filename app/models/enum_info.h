#pragma once

#include "models/json_reader.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {

// Every enumeration of the data model specialises EnumInfo with its type name and its values
// with their names, in declaration order:
//
//   template<> struct EnumInfo<Season> {
//       static constexpr std::string_view typeName = "Season";
//       static constexpr std::array values{std::pair{Season::spring, std::string_view("spring")},
//       ...};
//   };
template<typename E>
struct EnumInfo;

template<typename E>
concept NamedEnum = requires
{
    {
        EnumInfo<E>::typeName
        } -> std::convertible_to<std::string_view>;
    EnumInfo<E>::values;
};

// The value whose name equals the text exactly (no trimming, no case folding), walking the
// values in declaration order.
template<NamedEnum E>
std::optional<E> enumFromName(std::string_view name)
{
    for (const auto& [value, valueName] : EnumInfo<E>::values)
        if (valueName == name)
            return value;
    return std::nullopt;
}

template<NamedEnum E>
std::optional<E> enumFromName(const QString& name)
{
    return enumFromName<E>(std::string_view(name.toStdString()));
}

// Like enumFromName, failing with a FormatException that names the text.
template<NamedEnum E>
E enumByName(const QString& name)
{
    if (auto value = enumFromName<E>(name))
        return *value;
    throw FormatException(QStringLiteral("\"%1\" is not a %2")
                              .arg(name, QString::fromLatin1(EnumInfo<E>::typeName.data(),
                                                             EnumInfo<E>::typeName.size())));
}

template<NamedEnum E>
std::string_view enumNameView(E value)
{
    for (const auto& [candidate, name] : EnumInfo<E>::values)
        if (candidate == value)
            return name;
    return {};
}

// The name written in JSON ("earlyMorning").
template<NamedEnum E>
QString enumName(E value)
{
    const std::string_view name = enumNameView(value);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The text form used inside messages ("TimeOfDay.earlyMorning").
template<NamedEnum E>
QString enumText(E value)
{
    const std::string_view type = EnumInfo<E>::typeName;
    return QString::fromLatin1(type.data(), qsizetype(type.size())) + u'.' + enumName(value);
}

// Every value in declaration order.
template<NamedEnum E>
std::vector<E> enumValues()
{
    std::vector<E> result;
    for (const auto& entry : EnumInfo<E>::values)
        result.push_back(entry.first);
    return result;
}

namespace json {

template<NamedEnum E>
E toEnum(const Json& value, std::string_view key)
{
    const QString name = toString(value, key);
    if (auto result = enumFromName<E>(name))
        return *result;
    const std::string_view type = EnumInfo<E>::typeName;
    throw FormatException(QStringLiteral("\"%1\" is not a %2 (key \"%3\")")
                              .arg(name, QString::fromLatin1(type.data(), qsizetype(type.size())),
                                   QString::fromUtf8(key.data(), qsizetype(key.size()))));
}

template<NamedEnum E>
E requireEnum(const Json& object, std::string_view key)
{
    return toEnum<E>(require(object, key), key);
}

template<NamedEnum E>
std::optional<E> optionalEnum(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return toEnum<E>(*value, key);
    return std::nullopt;
}

template<NamedEnum E>
E enumOr(const Json& object, std::string_view key, E fallback)
{
    return optionalEnum<E>(object, key).value_or(fallback);
}

} // namespace json

} // namespace velmoria

// Lets an enumeration be assigned to a JSON value, written as its name.
namespace nlohmann {
template<velmoria::NamedEnum E>
struct adl_serializer<E, void> {
    static void to_json(ordered_json& json, E value)
    {
        json = std::string(velmoria::enumNameView(value));
    }
};
} // namespace nlohmann
