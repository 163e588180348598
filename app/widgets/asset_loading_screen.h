#pragma once

#include "navigation/latest_per_frame.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmoria {

// The full-window loading view: a spinner with a message and, when the progress is known, a bar
// whose width follows the window within fixed bounds.
class AssetLoadingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A real from 0 to 1; undefined or null when the progress is not known.
    Q_PROPERTY(QVariant progress READ progress WRITE setProgress NOTIFY changed)
    // Empty for the standard "Loading..." text.
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    // The language code of the current text table ("ja" or "en"); empty when there is none. The
    // texts are that code's table (English for any other code).
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)

    Q_PROPERTY(QString shownMessage READ shownMessage NOTIFY changed)
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY changed)
    Q_PROPERTY(double barWidth READ barWidth NOTIFY changed)

public:
    using QObject::QObject;

    static constexpr double minimumBarWidth = 280.0;
    static constexpr double maximumBarWidth = 600.0;
    // 0.8 of the window's width, kept within the bounds above.
    static double barWidthFor(double windowWidth);

    QVariant progress() const { return progress_; }
    void setProgress(const QVariant& progress);
    QString message() const { return message_; }
    void setMessage(const QString& message);
    QString localeName() const { return localeName_; }
    void setLocaleName(const QString& localeName);
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double width);

    QString shownMessage() const;
    bool progressShown() const;
    double barWidth() const { return barWidthFor(windowWidth_); }

signals:
    void changed();

private:
    QVariant progress_;
    QString message_;
    QString localeName_;
    double windowWidth_ = 0.0;
};

// The progress of a new game's or a load's asset warm-up, for its loading view. The preloader
// reports every item, often many between two frames; the properties change at most once a
// frame, to the latest report.
class AssetLoadingProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen owns its loading progress")
    // A real from 0 to 1; undefined until a report has been applied.
    Q_PROPERTY(QVariant progress READ progress NOTIFY changed)
    // Empty for the standard "Loading..." text.
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    explicit AssetLoadingProgress(FrameScheduler& frames, QObject* parent = nullptr);

    QVariant progress() const { return progress_; }
    QString message() const { return message_; }

    // A loading starts: nothing done yet, the message shown at once rather than after a frame.
    void begin(const QString& message);
    // The game's progress callback: the fraction done and what is being loaded.
    void report(double fraction, const QString& message);
    // No progress again, for the next loading; a report waiting for its frame is dropped.
    void reset();

signals:
    void changed();

private:
    struct Report {
        double fraction = 0.0;
        QString message;
    };

    void apply(const Report& report);

    QVariant progress_;
    QString message_;
    LatestPerFrame<Report> reports_;
};

} // namespace velmoria
