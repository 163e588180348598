/*
 * Swaps in a Qt message handler for an object's lifetime and gathers matching texts in a static
 * list that objects of the same instantiation share; the destructor restores the earlier handler
 * and empties that list.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace velmoria::test {

// Collects the lines of one message type written while it lives.
template<QtMsgType Type>
class MessageLog {
public:
    MessageLog() { previous_ = qInstallMessageHandler(&MessageLog::record); }
    ~MessageLog()
    {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Messages of other types are dropped here, not handed on to previous_.
        if (type == Type)
            lines().append(message);
    }

    QtMessageHandler previous_;
};

using WarningLog = MessageLog<QtWarningMsg>;
using DebugLog = MessageLog<QtDebugMsg>;

} // namespace velmoria::test
