#pragma once

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

namespace velmoria {

// A JSON text or value that does not have the form a reader expects. The message names the key.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }

    const QString& message() const { return message_; }
    QString toString() const { return QStringLiteral("FormatException: ") + message_; }

private:
    QString message_;
};

// A failure of the game's own making. Where another message embeds it, it reads
// "Exception: " followed by the message.
class VelmoriaException : public std::runtime_error {
public:
    explicit VelmoriaException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }

    const QString& message() const { return message_; }
    QString toString() const { return QStringLiteral("Exception: ") + message_; }

private:
    QString message_;
};

// A folder the game needs could not be made; names that folder. Only the making of a folder
// fails with it.
class FolderException : public VelmoriaException {
public:
    FolderException(const QString& message, QString folder)
        : VelmoriaException(message), folder_(std::move(folder))
    {
    }

    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// The game configuration, without which the game cannot run, could not be read. Keeps the text
// form of the cause apart from the message that embeds it, so that the player can be told in the
// interface's language.
class GameConfigException : public VelmoriaException {
public:
    GameConfigException(const QString& message, QString cause)
        : VelmoriaException(message), cause_(std::move(cause))
    {
    }

    const QString& cause() const { return cause_; }

private:
    QString cause_;
};

// The text form of any failure, as screens show it after their prefixes.
QString errorText(const std::exception& error);
QString errorText(const std::exception_ptr& error);

} // namespace velmoria
