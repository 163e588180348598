#pragma once

#include "engine/messenger.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace velmoria {

// A call argument that is missing or of the wrong type. The plug-ins answer it with the code
// "invalid_argument", so a caller's mistake never reads as a platform failure.
class InvalidArgument : public std::runtime_error {
public:
    explicit InvalidArgument(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Typed, strict access to the arguments of one method call. Numbers may arrive as any integer
// or floating type; nothing else is converted.
class CallArguments {
public:
    explicit CallArguments(const MethodCall& call) : arguments_(call.arguments) {}

    bool has(const QString& key) const;

    QString requireString(const QString& key) const;
    double requireNumber(const QString& key) const;
    bool requireBool(const QString& key) const;

    std::optional<QString> optionalString(const QString& key) const;
    std::optional<double> optionalNumber(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    std::optional<bool> optionalBool(const QString& key) const;
    std::optional<QStringList> optionalStringList(const QString& key) const;

private:
    const QVariantMap& arguments_;
};

// Runs a handler and answers its InvalidArgument with the code "invalid_argument".
template<typename Handler>
void answerArgumentErrors(const MethodResult& result, Handler&& handler)
{
    try {
        handler();
    } catch (const InvalidArgument& error) {
        result.error(QStringLiteral("invalid_argument"), error.message());
    }
}

} // namespace velmoria
