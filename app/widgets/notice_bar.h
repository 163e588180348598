#pragma once

#include "async/scheduler.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace velmoria {

enum class NoticeTone { plain, red };

// The bar at the bottom of the window in which screens show short notices: plain ones, and red
// ones for failures and refusals. A new notice replaces the one on show at once; each hides after
// its own duration, timed by the scheduler.
class NoticeBar : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString text READ text NOTIFY noticeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY noticeChanged)
    Q_PROPERTY(bool isShown READ isShown NOTIFY noticeChanged)

public:
    static constexpr std::chrono::milliseconds defaultDuration{4000};

    explicit NoticeBar(Scheduler& scheduler, QObject* parent = nullptr);
    ~NoticeBar() override;

    void show(const QString& text, NoticeTone tone = NoticeTone::plain,
              std::chrono::milliseconds duration = defaultDuration);
    Q_INVOKABLE void hide();

    // The text stays after hiding, so the bar can fade out with it.
    QString text() const { return text_; }
    NoticeTone tone() const { return tone_; }
    QColor background() const;
    bool isShown() const { return shown_; }

signals:
    void noticeChanged();

private:
    Scheduler& scheduler_;
    ScheduledCall hideCall_;
    QString text_;
    NoticeTone tone_ = NoticeTone::plain;
    bool shown_ = false;
};

} // namespace velmoria
