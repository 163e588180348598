#pragma once

#include <QString>

#include <exception>
#include <string>

namespace velmoria {

// A failure answered by a native plug-in: a short machine-readable code and a message.
class PlatformException : public std::exception {
public:
    PlatformException(QString code, QString message)
        : code_(std::move(code)), message_(std::move(message)),
          what_(QStringLiteral("PlatformException(%1, %2)").arg(code_, message_).toStdString())
    {
    }

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    QString message_;
    std::string what_;
};

} // namespace velmoria
