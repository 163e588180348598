#pragma once

#include <QStringList>
#include <QtGlobal>

namespace velmoria::test {

// Collects the warning lines written while it lives.
class WarningLog {
public:
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::record); }
    ~WarningLog()
    {
        qInstallMessageHandler(previous_);
        lines().clear();
    }

    static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            lines().append(message);
    }

    QtMessageHandler previous_;
};

} // namespace velmoria::test
