/*
 * Reads typed values out of the argument map of a method call and throws InvalidArgument when one
 * does not fit. The optional readers do the checking: a missing or null key gives nullopt, a value
 * of the wrong type throws. The require readers build on them and turn nullopt into an error as
 * well. The map is held by reference, so the call has to outlive its CallArguments.
 */
#include "call_arguments.h"

#include <cmath>

namespace velmoria {

namespace {

// Goes by the stored type and not by what QVariant could convert, so the text "12" and the value
// true are no numbers.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Floating types are left out: 3.0 stored as a double is refused, not truncated.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

InvalidArgument wrongType(const QString& key, const char* expected)
{
    // Both places are filled in one pass, so a key that itself contains "%2" stays as it is.
    return InvalidArgument(QStringLiteral("Argument \"%1\" must be %2").arg(key, expected));
}

template<typename T>
T required(const QString& key, std::optional<T> value)
{
    if (!value)
        throw InvalidArgument(QStringLiteral("Argument \"%1\" is missing").arg(key));
    return std::move(*value);
}

} // namespace

// Stored as UTF-8, which message() decodes again, so text outside ASCII survives the trip.
InvalidArgument::InvalidArgument(const QString& message) : std::runtime_error(message.toStdString())
{
}

bool CallArguments::has(const QString& key) const
{
    // A null value counts as not given.
    const auto found = arguments_.constFind(key);
    // Zero, false and an empty text still count as given.
    return found != arguments_.constEnd() && found->isValid() && !found->isNull();
}

QString CallArguments::requireString(const QString& key) const
{
    // A wrong type throws inside optionalString, so "is missing" is reported just for an absent or
    // null value.
    return required(key, optionalString(key));
}

double CallArguments::requireNumber(const QString& key) const
{
    return required(key, optionalNumber(key));
}

bool CallArguments::requireBool(const QString& key) const
{
    return required(key, optionalBool(key));
}

std::optional<QString> CallArguments::optionalString(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    const QVariant value = arguments_.value(key);
    if (value.typeId() != QMetaType::QString)
        throw wrongType(key, "a text");
    return value.toString();
}

std::optional<double> CallArguments::optionalNumber(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    const QVariant value = arguments_.value(key);
    // NaN and infinities mean nothing to any plug-in: a size, a volume or a position.
    if (!isNumber(value) || !std::isfinite(value.toDouble()))
        throw wrongType(key, "a finite number");
    // Integers beyond 2^53 lose precision here: 9007199254740993 comes back as 9007199254740992.
    return value.toDouble();
}

std::optional<qint64> CallArguments::optionalInteger(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    const QVariant value = arguments_.value(key);
    if (!isInteger(value))
        throw wrongType(key, "an integer");
    return value.toLongLong();
}

std::optional<bool> CallArguments::optionalBool(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    const QVariant value = arguments_.value(key);
    if (value.typeId() != QMetaType::Bool)
        throw wrongType(key, "a boolean");
    return value.toBool();
}

std::optional<QStringList> CallArguments::optionalStringList(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    const QVariant value = arguments_.value(key);
    // A list may arrive in either form. A generic one is checked item by item, and one wrong item
    // fails the whole list; an empty list gives an empty result, not nullopt.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        throw wrongType(key, "a list of texts");
    QStringList texts;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QString)
            throw wrongType(key, "a list of texts");
        texts << item.toString();
    }
    return texts;
}

} // namespace velmoria
