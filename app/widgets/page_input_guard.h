#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The input rule of every screen, kept in the one layer that holds each screen
// (BlackBackgroundPage): the screen takes no press before its entrance transition has ended,
// and no press of a double click whose first press it never saw. A double click on a button
// that changes the screen would otherwise land its second press on the new screen whenever the
// press is handled after the change's transition, as on a slow machine. Releases and moves
// always pass, so that a press begun before keeps its grab to the end.
class PageInputGuard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Set once the entrance transition has ended; cleared while the screen is covered or leaves.
    Q_PROPERTY(bool entered READ entered WRITE setEntered NOTIFY enteredChanged)

public:
    explicit PageInputGuard(QQuickItem* parent = nullptr);

    bool entered() const { return entered_; }
    void setEntered(bool entered);

signals:
    void enteredChanged();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    bool entered_ = false;
    // A press reached the screen since it entered: a double click may follow it.
    bool pressSeen_ = false;
};

} // namespace velmoria
